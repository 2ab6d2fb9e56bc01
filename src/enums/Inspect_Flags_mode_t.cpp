// The formatter of the permission and mode bits of a file mode.
#include <wisp/Enums.h>

#include "inspect/InspectText.h"

namespace {

// The twelve low bits, highest first; the last text has no blank after its comma.
constexpr wisp::FlagName kModeBits[] = {
    {04000, "S_ISUID, "}, {02000, "S_ISGID, "}, {01000, "S_ISVTX, "},
    {00400, "S_IRUSR, "}, {00200, "S_IWUSR, "}, {00100, "S_IXUSR, "},
    {00040, "S_IRGRP, "}, {00020, "S_IWGRP, "}, {00010, "S_IXGRP, "},
    {00004, "S_IROTH, "}, {00002, "S_IWOTH, "}, {00001, "S_IXOTH,"},
};

}  // namespace

// With none of the twelve bits set, the comma removed is the one of "[mode_t flag, ".
void Inspect_Flags_mode_t(BString& out, unsigned int mode, long indent, const char* prefix) {
    char hex[20];
    GetHexString(hex, static_cast<long>(mode));
    wisp::AppendIndentation(out, indent);
    out << prefix << "[mode_t flag, " << hex << "] ";
    wisp::AppendFlagNames(out, mode, kModeBits);
    wisp::EndFlagList(out);
}
