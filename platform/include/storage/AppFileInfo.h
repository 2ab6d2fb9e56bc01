// BAppFileInfo: the type information of an application file, in the file's attributes:
// signature "BEOS:APP_SIG", launch flags "BEOS:APP_FLAGS" (a uint32), supported types
// "BEOS:FILE_TYPES" (a flattened BMessage of "types" strings), and the version records
// "BEOS:APP_VERSION" and "BEOS:SYS_VERSION" (a version_info each). Linux executables have no
// resources, so everything is read from and written to attributes whatever the info location.
#ifndef _APP_FILE_INFO_H
#define _APP_FILE_INFO_H

#include <NodeInfo.h>
#include <VersionInfo.h>

class BFile;
class BMessage;
class BMimeType;

// Launch flags of an application.
#ifndef B_LAUNCH_MASK
#define B_SINGLE_LAUNCH (0x0)
#define B_MULTIPLE_LAUNCH (0x1)
#define B_EXCLUSIVE_LAUNCH (0x2)
#define B_LAUNCH_MASK (0x3)
#define B_BACKGROUND_APP (0x4)
#define B_ARGV_ONLY (0x8)
#endif

enum info_location : int32 {
    B_USE_ATTRIBUTES = 0x1,
    B_USE_RESOURCES = 0x2,
    B_USE_BOTH_LOCATIONS = 0x3
};

class BAppFileInfo : public BNodeInfo {
public:
    BAppFileInfo();
    BAppFileInfo(BFile* file);
    virtual ~BAppFileInfo();

    status_t SetTo(BFile* file);

    status_t GetSignature(char* signature) const;
    // A valid type text (see BMimeType), or NULL to remove it.
    status_t SetSignature(const char* signature);

    status_t GetAppFlags(uint32* flags) const;
    status_t SetAppFlags(uint32 flags);
    status_t RemoveAppFlags();

    // The supported types replace the message's content. Setting them also records them for
    // the signature's type in the type registry, where GetSupportingApps finds them; the
    // status is B_OK only when both were written.
    status_t GetSupportedTypes(BMessage* types) const;
    status_t SetSupportedTypes(const BMessage* types, bool syncAll);
    status_t SetSupportedTypes(const BMessage* types);
    // The type, its supertype, or application/octet-stream is among the supported types.
    bool IsSupportedType(const char* type) const;
    // The type itself is among the supported types.
    bool Supports(BMimeType* type) const;

    status_t GetVersionInfo(version_info* info, version_kind kind) const;
    status_t SetVersionInfo(const version_info* info, version_kind kind);

    void SetInfoLocation(info_location location);
    bool IsUsingAttributes() const;
    bool IsUsingResources() const;

private:
    info_location fWhere;
};

#endif  // _APP_FILE_INFO_H
