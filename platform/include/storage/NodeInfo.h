// BNodeInfo: the type information of one node, kept in its attributes: the file type in
// "mime_type" (the xattr user.mime_type of the freedesktop.org convention, plain text), the
// preferred application in "BEOS:PREF_APP" and the application hint (a path) in "BEOS:PPATH".
#ifndef _NODE_INFO_H
#define _NODE_INFO_H

#include <Mime.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BNode;
struct entry_ref;

class BNodeInfo {
public:
    BNodeInfo();
    // The node is used, not owned; it must outlive the node info.
    BNodeInfo(BNode* node);
    virtual ~BNodeInfo();

    // B_NO_INIT before SetTo, B_BAD_VALUE for no node, else the node's own InitCheck.
    status_t SetTo(BNode* node);
    status_t InitCheck() const;

    // Texts go into buffers of B_MIME_TYPE_LENGTH bytes; a NULL text removes the value.
    virtual status_t GetType(char* type) const;
    virtual status_t SetType(const char* type);
    virtual status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
    virtual status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);
    status_t GetAppHint(entry_ref* ref) const;
    status_t SetAppHint(const entry_ref* ref);

protected:
    BNode* fNode;
    status_t fCStatus;

private:
    BNodeInfo(const BNodeInfo&) = delete;
    BNodeInfo& operator=(const BNodeInfo&) = delete;
};

#endif  // _NODE_INFO_H
