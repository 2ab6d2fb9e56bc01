// BShelf: the holder of the replicants dropped on a view. A replicant arrives as the
// archive of a view (a BMessage); a shelf that cannot bring the view to life keeps the
// archive as a zombie when it allows zombies, and refuses the replicant otherwise. This
// layer has no add-on loading, so every replicant is a zombie.
#ifndef _SHELF_H
#define _SHELF_H

#include <Handler.h>
#include <Point.h>

#include <vector>

class BMessage;
class BView;

class BShelf : public BHandler {
public:
    // shelfType names the shelf; a shelf whose type is enforced takes only archives whose
    // "shelf_type" string names the same type. Zombies are allowed and not displayed.
    BShelf(BView* view, bool allowDrags = true, const char* shelfType = NULL);
    // Deletes the archives it holds.
    virtual ~BShelf();

    BView* ContainerView() const { return fContainerView; }

    // Takes ownership of archive, also when it refuses it (then deleting it): B_BAD_VALUE for
    // NULL, B_ERROR for an archive that the type or CanAcceptReplicantMessage refuses or a
    // zombie the shelf does not allow.
    status_t AddReplicant(BMessage* archive, BPoint location);
    // B_BAD_INDEX for an index outside the shelf.
    status_t DeleteReplicant(int32 index);
    status_t DeleteReplicant(BMessage* archive);
    // The archive of a replicant and, when asked, its view (NULL for a zombie), its unique
    // id and the error that kept it from coming to life.
    BMessage* ReplicantAt(int32 index, BView** view = NULL, uint32* uniqueID = NULL,
                          status_t* error = NULL) const;
    int32 IndexOf(const BMessage* archive) const;
    int32 IndexOf(uint32 uniqueID) const;
    int32 CountReplicants() const { return static_cast<int32>(fReplicants.size()); }

    // Dirty after every change of the replicants until saved.
    bool IsDirty() const { return fDirty; }
    void SetDirty(bool dirty) { fDirty = dirty; }
    // There is no file behind the shelf here: saving only clears the dirty state.
    status_t Save();

    void SetAllowsDragging(bool allow) { fAllowsDragging = allow; }
    bool AllowsDragging() const { return fAllowsDragging; }
    void SetAllowsZombies(bool allow) { fAllowsZombies = allow; }
    bool AllowsZombies() const { return fAllowsZombies; }
    void SetDisplaysZombies(bool display) { fDisplaysZombies = display; }
    bool DisplaysZombies() const { return fDisplaysZombies; }
    void SetTypeEnforced(bool enforce) { fTypeEnforced = enforce; }
    bool IsTypeEnforced() const { return fTypeEnforced; }

protected:
    // Asked before a replicant is added; the default takes every archive.
    virtual bool CanAcceptReplicantMessage(BMessage* archive) const;

private:
    struct Replicant {
        BMessage* archive;
        BPoint location;
        uint32 uniqueID;
    };

    BShelf(const BShelf&) = delete;
    BShelf& operator=(const BShelf&) = delete;

    BView* fContainerView;
    char* fType;
    std::vector<Replicant> fReplicants;
    uint32 fNextID;
    bool fDirty;
    bool fAllowsDragging;
    bool fAllowsZombies;
    bool fDisplaysZombies;
    bool fTypeEnforced;
};

#endif  // _SHELF_H
