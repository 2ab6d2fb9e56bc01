// BShelf: the replicant archives, their ids, and the shelf's rules for taking them.
#include <Message.h>
#include <Shelf.h>
#include <string.h>

#include "OwnedText.h"

// Ids start at 1, which leaves 0 for ReplicantAt() to report when there is no replicant. The type
// is a copy of the shelf's own, released in the destructor.
BShelf::BShelf(BView* view, bool allowDrags, const char* shelfType)
    : BHandler(shelfType),
      fContainerView(view),
      fType(DuplicateText(shelfType)),
      fNextID(1),
      fDirty(false),
      fAllowsDragging(allowDrags),
      fAllowsZombies(true),
      fDisplaysZombies(false),
      fTypeEnforced(false) {}

// The shelf owns the archives it accepted, but not the container view.
BShelf::~BShelf() {
    for (Replicant& replicant : fReplicants) delete replicant.archive;
    free(fType);
}

bool BShelf::CanAcceptReplicantMessage(BMessage*) const { return true; }

// Takes over any archive that is not NULL, even on failure: a refused one is deleted, so the
// caller must not touch it after B_ERROR.
status_t BShelf::AddReplicant(BMessage* archive, BPoint location) {
    if (archive == NULL) return B_BAD_VALUE;
    bool accepted = CanAcceptReplicantMessage(archive);
    // Under enforcement the archive must name exactly this shelf's type; a shelf without a type
    // then accepts nothing.
    if (accepted && fTypeEnforced) {
        const char* type = NULL;
        accepted = archive->FindString("shelf_type", &type) == B_OK && fType != NULL &&
                   strcmp(type, fType) == 0;
    }
    // Without add-ons no archive comes to life: every replicant is a zombie.
    if (!accepted || !fAllowsZombies) {
        delete archive;
        return B_ERROR;
    }
    // An id is not given out again after a deletion, so it still identifies its replicant when
    // indices shift.
    fReplicants.push_back(Replicant{archive, location, fNextID++});
    fDirty = true;
    return B_OK;
}

status_t BShelf::DeleteReplicant(int32 index) {
    if (index < 0 || index >= CountReplicants()) return B_BAD_INDEX;
    delete fReplicants[static_cast<size_t>(index)].archive;
    // Later replicants move down by one: index 2 becomes 1.
    fReplicants.erase(fReplicants.begin() + index);
    fDirty = true;
    return B_OK;
}

// Matches by pointer, not by content; an equal copy of an archive is not found.
status_t BShelf::DeleteReplicant(BMessage* archive) {
    int32 index = IndexOf(archive);
    return index >= 0 ? DeleteReplicant(index) : B_BAD_VALUE;
}

// A valid index still reports B_ERROR and a NULL view, because the replicant is a zombie, yet its
// archive is returned. The archive stays the shelf's property.
BMessage* BShelf::ReplicantAt(int32 index, BView** view, uint32* uniqueID, status_t* error) const {
    bool valid = index >= 0 && index < CountReplicants();
    const Replicant* replicant = valid ? &fReplicants[static_cast<size_t>(index)] : NULL;
    if (view != NULL) *view = NULL;
    if (uniqueID != NULL) *uniqueID = replicant != NULL ? replicant->uniqueID : 0;
    if (error != NULL) *error = replicant != NULL ? B_ERROR : B_BAD_INDEX;
    return replicant != NULL ? replicant->archive : NULL;
}

int32 BShelf::IndexOf(const BMessage* archive) const {
    for (size_t i = 0; i < fReplicants.size(); i++)
        if (archive != NULL && fReplicants[i].archive == archive) return static_cast<int32>(i);
    return -1;
}

int32 BShelf::IndexOf(uint32 uniqueID) const {
    for (size_t i = 0; i < fReplicants.size(); i++)
        if (fReplicants[i].uniqueID == uniqueID) return static_cast<int32>(i);
    return -1;
}

// Clears the flag that adding and deleting replicants set.
status_t BShelf::Save() {
    fDirty = false;
    return B_OK;
}
