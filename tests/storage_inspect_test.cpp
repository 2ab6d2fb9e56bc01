// The storage kit's inspectors on real files, directories, types and volumes that each test
// makes in a temporary directory of its own, and their object traces through a real port.
// Values that vary (times, inode and device numbers, sizes, addresses) come from the objects
// themselves, read with the system's own calls where the system has them.
#include <Wisp.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../src/inspect/SupportingApps.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Str;

// One unit is five characters and stands for one level of depth; a count of 0 or less gives an
// empty string. A dump at level n has its header behind n units and its rows behind n + 1.
std::string Units(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += "  |  ";
    return text;
}

// An address as a header shows it, computed apart from the library.
std::string Ptr(const void* pointer) {
    // The width of ten includes the 0x, so 0x1234 reads 0x00001234, longer addresses are written
    // in full, and a null pointer reads 0000000000, since printf leaves the 0x off a zero.
    char text[32];
    snprintf(text, sizeof(text), "%#010lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

// The address of an inspector's own local object (a path, a reference, a directory) is not
// known to the test: every address in the text other than the given ones reads "LOCAL".
std::string MaskLocals(const std::string& text, const std::vector<const void*>& known) {
    // Addresses are compared as text, in the form Ptr gives them. An address that belongs to a
    // base class part of an object differs from the object's own where the part lies further in,
    // so a caller has to list it separately.
    std::set<std::string> keep;
    for (const void* pointer : known) keep.insert(Ptr(pointer));
    std::string masked;
    size_t from = 0;
    for (size_t at; (at = text.find("ptr=", from)) != std::string::npos;) {
        const size_t start = at + 4;
        const size_t end = text.find(']', start);
        // An address without its closing bracket is left as it is, together with the rest of the
        // text.
        if (end == std::string::npos) break;
        const std::string address = text.substr(start, end - start);
        masked += text.substr(from, start - from);
        masked += keep.count(address) ? address : std::string("LOCAL");
        // The scan goes on at the bracket, which is copied with the next piece. "[BPath object,
        // ptr=0x00001234]" thus becomes "[BPath object, ptr=LOCAL]" when that address was not
        // given.
        from = end;
    }
    return masked + text.substr(from);
}

// The text with the number of every "label" line replaced by "N".
std::string MaskNumber(const std::string& text, const std::string& label) {
    std::string masked = text;
    for (size_t at = 0; (at = masked.find(label, at)) != std::string::npos;) {
        at += label.size();
        // What is replaced runs from the label to the end of its line, so "FreeBytes= 4096\n"
        // becomes "FreeBytes= N\n". On a last line without a newline the length is cut to what is
        // left of the string. The next search starts behind the label and so cannot find the same
        // one again.
        masked.replace(at, masked.find('\n', at) - at, "N");
    }
    return masked;
}

// The kernel's 32-bit encoding of a device number, the one entry_ref and BVolume carry.
long DeviceNumber(dev_t dev) {
    const unsigned int maj = major(dev), min = minor(dev);
    // The low 8 bits of the minor number stay at the bottom, 12 bits of the major number follow,
    // and the rest of the minor number goes above them: major 8, minor 1 gives 0x801, which is
    // 2049. The cast to 32 bits makes the result negative from minor 0x80000 on, as a signed
    // 32-bit device number has to be.
    return static_cast<int32_t>((min & 0xffu) | ((maj & 0xfffu) << 8) | ((min & ~0xffu) << 12));
}

struct stat StatOf(const std::string& path, bool follow = true) {
    struct stat st = {};
    // With follow false a symbolic link is described itself. A failure is recorded with the path
    // but does not stop the test; the caller then works with the zeroed structure.
    EXPECT_EQ(follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The birth time where the file system keeps one, else the status change time.
long CreationTime(const std::string& path) {
    struct statx stx = {};
    // statx can succeed without knowing the birth time, so the returned mask decides whether the
    // field holds one.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
        return stx.stx_btime.tv_sec;
    }
    return StatOf(path).st_ctime;
}

// Entries of a directory other than "." and "..".
long CountDirectory(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    // A directory that cannot be opened gives -1, which no count of entries can be.
    if (dir == nullptr) return -1;
    long count = 0;
    while (const struct dirent* record = readdir(dir)) {
        if (strcmp(record->d_name, ".") != 0 && strcmp(record->d_name, "..") != 0) count++;
    }
    closedir(dir);
    return count;
}

// Inspects again while what the expectation is made of changes meanwhile (free bytes and the
// entries of shared directories move with other programs): the texts of one quiet round agree.
void ExpectStable(const std::function<std::string()>& expected,
                  const std::function<std::string()>& actual) {
    std::string before, text, after;
    // The expectation is made once before and once after the inspection. If both agree with each
    // other and with the text, nothing relevant moved in between. A true mismatch never gets that
    // far: it runs through the 500 rounds, and the comparison below then reports the last one.
    for (int round = 0; round < 500; round++) {
        before = expected();
        text = actual();
        after = expected();
        if (before == after && before == text) break;
    }
    EXPECT_SAME_TEXT(before, text);
}

// The status lines the tests meet, after their label.
const std::string kEntryNotFound =
    "(-2147459069 or 0x80006003) B_ENTRY_NOT_FOUND, No such file or directory\n";
// These constants end with their newline, so an expected text goes on with the next row directly
// after them.
const std::string kNoInit = "(-2147483635 or 0x8000000d) B_NO_INIT, Initialization failed\n";
const std::string kBadValue = "(-2147483643 or 0x80000005) B_BAD_VALUE, Bad value\n";
const std::string kNameTooLong =
    "(-2147459068 or 0x80006004) B_NAME_TOO_LONG, File name too long\n";
const std::string kLinkLimit =
    "(-2147459060 or 0x8000600c) B_LINK_LIMIT, Too many symbolic links\n";
const std::string kIsADirectory = "(-2147459063 or 0x80006009) B_IS_A_DIRECTORY, Is a directory\n";

// remove takes files, links and empty directories alike. A result other than 0 makes nftw stop its
// walk.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A fresh directory (its real path) removed with everything in it at the end, and a type
// registry of the test's own with no system database.
class StorageInspectTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp writes into the pattern, hence the pointer to
        // its first character below.
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/wisp-inspect-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr) << strerror(errno);
        // The expected paths are built from fDir, while an entry's dump shows a resolved path. A
        // temporary directory reached through a symbolic link would make the two differ, so the
        // links are resolved here. realpath allocates the result, which is freed after the copy.
        char* real = realpath(pattern.c_str(), nullptr);
        ASSERT_NE(real, nullptr);
        fDir = real;
        free(real);
        // Set before the tests touch a type: what they install is written below fDir and goes with
        // it, so one test's types are not seen by the next.
        setenv("WISP_MIME_DIR", At("registry").c_str(), 1);
        setenv("WISP_SYSTEM_MIME_DIR", "", 1);
    }

    void TearDown() override {
        unsetenv("WISP_MIME_DIR");
        unsetenv("WISP_SYSTEM_MIME_DIR");
        // FTW_DEPTH hands over the contents before their directory, which is then empty and can be
        // removed. FTW_PHYS keeps the walk from following links, so the tests' link loops and
        // links to directories are removed as links. An empty fDir means that SetUp failed before
        // it had a directory.
        if (!fDir.empty()) nftw(fDir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string At(const std::string& name) const { return fDir + "/" + name; }

    void MakeFile(const std::string& name, const std::string& content = "",
                  mode_t mode = 0644) const {
        FILE* file = fopen(At(name).c_str(), "w");
        ASSERT_NE(file, nullptr) << At(name);
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        // The mode that fopen gives a new file depends on the umask, so the wanted one is set
        // afterwards; the permission rows compare it bit by bit.
        ASSERT_EQ(chmod(At(name).c_str(), mode), 0);
    }

    void MakeDir(const std::string& name) const { ASSERT_EQ(mkdir(At(name).c_str(), 0755), 0); }

    // Support is found out by setting an attribute, since it depends on the file system under the
    // temporary directory. The probe file is removed again so that it does not add to the entries
    // a test counts.
    bool HasUserAttributes() const {
        const std::string probe = At(".xattr-probe");
        MakeFile(".xattr-probe");
        const bool supported = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
        unlink(probe.c_str());
        return supported;
    }

    // The reference lines of the entry at path: its directory's device and inode, its name.
    std::string RefLines(const std::string& directory, const std::string& name, int level) const {
        // An entry is referred to by the directory it lies in, so the device and inode are the
        // directory's, and the entry itself need not exist. The tests for missing entries rely on
        // that.
        const struct stat st = StatOf(directory);
        return Units(level) + "device= " + std::to_string(DeviceNumber(st.st_dev)) + "\n" +
               Units(level) + "directory= " + std::to_string(st.st_ino) + "\n" + Units(level) +
               "name= " + name + "\n";
    }

    std::string fDir;
};

// GTEST_SKIP returns from the function it stands in, so this has to be a macro expanded in the
// test body; in a helper it would leave the helper and let the test go on. The do-while makes it a
// single statement that takes a semicolon.
#define SKIP_WITHOUT_USER_ATTRIBUTES()                            \
    do {                                                          \
        if (!HasUserAttributes()) {                               \
            GTEST_SKIP() << "the temporary file system " << fDir  \
                         << " keeps no user extended attributes"; \
        }                                                         \
    } while (0)

// ---------------------------------------------------------------------------------------------
// The NULL frame

TEST(StorageInspectNullTest, NullObjectGivesOneUnindentedLineAndNoHeader) {
    using Inspector = std::function<void(BString&)>;
    // The level 2 and the prefix "S: " are passed to show that neither appears in the output: a
    // null object is answered before the header, where both would be used.
    const struct {
        Inspector inspect;
        const char* line;
    } cases[] = {
        {[](BString& o) { Inspect_BStatable(o, nullptr, 2, "S: "); }, "The BStatable was NULL\n"},
        {[](BString& o) { Inspect_BNode(o, nullptr, 2, "S: "); }, "The BNode was NULL\n"},
        {[](BString& o) { Inspect_BEntryList(o, nullptr, 2, "S: "); }, "The BEntryList was NULL\n"},
        {[](BString& o) { Inspect_BDirectory(o, nullptr, 2, "S: "); }, "The BDirectory was NULL\n"},
        {[](BString& o) { Inspect_BEntry(o, nullptr, 2, "S: "); }, "The BEntry was NULL\n"},
        {[](BString& o) { Inspect_BPath(o, nullptr, 2, "S: "); }, "The BPath was NULL\n"},
        {[](BString& o) { Inspect_BFile(o, nullptr, 2, "S: "); }, "The BFile was NULL\n"},
        {[](BString& o) { Inspect_BPositionIO(o, nullptr, 2, "S: "); },
         "The BPositionIO was NULL\n"},
        {[](BString& o) { Inspect_BNodeInfo(o, nullptr, 2, "S: "); }, "The BNodeInfo was NULL\n"},
        {[](BString& o) { Inspect_BAppFileInfo(o, nullptr, 2, "S: "); },
         "The BAppFileInfo was NULL\n"},
        {[](BString& o) { Inspect_BMimeType(o, nullptr, 2, "S: "); }, "The BMimeType was NULL\n"},
        {[](BString& o) { Inspect_BVolume(o, nullptr, 2, "S: "); }, "The BVolume was NULL\n"},
        {[](BString& o) { Inspect_BFilePanel(o, nullptr, 2, "S: "); }, "The BFilePanel was NULL\n"},
    };
    for (const auto& c : cases) {
        // Text already in the string shows that the line is appended and nothing before it is
        // touched.
        BString out("before, ");
        c.inspect(out);
        EXPECT_SAME_TEXT(std::string("before, ") + c.line, Str(out));
    }
}

// ---------------------------------------------------------------------------------------------
// Stat data

using StatableInspectTest = StorageInspectTest;

TEST_F(StatableInspectTest, FileShowsTimesOwnerPermissionsSizeAndKind) {
    // Five bytes give the size row, and mode 0644 is 0x1a4, read and write for the owner and read
    // for group and others. The file type bits of st_mode are not part of that row.
    MakeFile("data", "hello", 0644);
    BNode node(At("data").c_str());
    BString out;
    Inspect_BStatable(out, &node, 1, "Stat: ");

    // The times are read after the inspection. That holds because a stat does not change them and
    // nothing opens or reads the file's content in between.
    const struct stat st = StatOf(At("data"));
    EXPECT_SAME_TEXT(Units(1) + "Stat: [BStatable object, ptr=" + Ptr(&node) + "]\n" + Units(2) +
                         "GetCreationTime= " + std::to_string(CreationTime(At("data"))) + "\n" +
                         Units(2) + "GetModificationTime= " + std::to_string(st.st_mtime) + "\n" +
                         Units(2) + "GetAccessTime= " + std::to_string(st.st_atime) + "\n" +
                         Units(2) + "GetOwner= " + std::to_string(st.st_uid) + "\n" + Units(2) +
                         "GetGroup= " + std::to_string(st.st_gid) + "\n" + Units(2) +
                         "GetPermissions: [mode_t flag, 0x000001a4] S_IRUSR, S_IWUSR, S_IRGRP, "
                         "S_IROTH \n" +
                         Units(2) + "GetSize= 5\n" + Units(2) + "IsFile= True\n" + Units(2) +
                         "IsDirectory= False\n" + Units(2) + "IsSymLink= False\n",
                     Str(out));
}

TEST_F(StatableInspectTest, SymbolicLinkEntryIsTheLinkItself) {
    MakeDir("target");
    // The target is a directory, so following the link would turn IsDirectory to True.
    ASSERT_EQ(symlink("target", At("link").c_str()), 0);
    BEntry entry(At("link").c_str());
    BString out;
    Inspect_BStatable(out, &entry, 0, "");

    // The link's own size is the length of its target text, 6 for "target"; the lstat variant is
    // needed to get it.
    const struct stat st = StatOf(At("link"), false);
    EXPECT_NE(Str(out).find(Units(1) + "GetSize= " + std::to_string(st.st_size) + "\n" + Units(1) +
                            "IsFile= False\n" + Units(1) + "IsDirectory= False\n" + Units(1) +
                            "IsSymLink= True\n"),
              std::string::npos)
        << Str(out);
}

TEST_F(StatableInspectTest, FailingStatGivesSevenStatusLinesThenThreeBooleans) {
    BEntry missing(At("missing").c_str());
    // The entry is valid although nothing has that name: its directory exists, and that is enough
    // to initialise it. The failure shows first when the file's data is asked for.
    ASSERT_EQ(missing.InitCheck(), B_OK);
    BString out;
    Inspect_BStatable(out, &missing, 0, "\n");

    const std::string in = Units(1);
    // The seven rows that return a value can carry a status and say why they failed. The three
    // kind questions have just yes or no to give, so the same failure reads as False. One failing
    // row does not end the dump.
    EXPECT_SAME_TEXT("\n[BStatable object, ptr=" + Ptr(&missing) + "]\n" + in +
                         "GetCreationTime: failed, " + kEntryNotFound + in +
                         "GetModificationTime: failed, " + kEntryNotFound + in +
                         "GetAccessTime: failed, " + kEntryNotFound + in + "GetOwner: failed, " +
                         kEntryNotFound + in + "GetGroup: failed, " + kEntryNotFound + in +
                         "GetPermissions: failed, " + kEntryNotFound + in + "GetSize: failed, " +
                         kEntryNotFound + in + "IsFile= False\n" + in + "IsDirectory= False\n" +
                         in + "IsSymLink= False\n",
                     Str(out));
}

// ---------------------------------------------------------------------------------------------
// Nodes

using NodeInspectTest = StorageInspectTest;

TEST_F(NodeInspectTest, AttributeNamesStandOneUnitBelowTheirTitle) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("data");
    BNode node(At("data").c_str());
    // The sizes are in bytes: the string counts its terminating zero, so "A" is 2, and the number
    // is the four bytes of a little-endian 1.
    ASSERT_EQ(node.WriteAttr("Wisp:title", B_STRING_TYPE, 0, "A", 2), 2);
    ASSERT_EQ(node.WriteAttr("Wisp:count", B_INT32_TYPE, 0, "\1\0\0\0", 4), 4);
    BString out;
    Inspect_BNode(out, &node, 1, "");

    // In the order the file system lists them; the type companions are not attributes.
    char names[1024];
    const ssize_t length = listxattr(At("data").c_str(), names, sizeof(names));
    ASSERT_GT(length, 0);
    std::string lines;
    // listxattr returns the names one behind the other, each ended by a zero byte, so the step to
    // the next one is its length plus 1.
    for (const char* name = names; name < names + length; name += strlen(name) + 1) {
        // Names outside "user." belong to the system, and "user.wisp-type." (15 characters) marks
        // the entries that hold an attribute's type. What is left is shown without its "user." of
        // 5 characters, as "user.Wisp:title" becomes "Wisp:title".
        if (strncmp(name, "user.", 5) != 0 || strncmp(name, "user.wisp-type.", 15) == 0) continue;
        lines += Units(3) + "name= " + (name + 5) + "\n";
    }
    EXPECT_SAME_TEXT(Units(1) + "[BNode object, ptr=" + Ptr(&node) + "]\n" + Units(2) +
                         "InitCheck= B_OK\n" + Units(2) + "GetNextAttrName list:\n" + lines,
                     Str(out));
    // The expected lines are made from the file system's own list, so an empty list would match an
    // empty dump; the count makes sure that both attributes were there.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);

    // The cursor is left at the end, and a second dump starts over.
    char name[B_ATTR_NAME_LENGTH];
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
    BString again;
    Inspect_BNode(again, &node, 1, "");
    EXPECT_SAME_TEXT(Str(out), Str(again));
}

TEST_F(NodeInspectTest, NodeWithoutAttributesHasAnEmptyList) {
    MakeDir("empty");
    // A directory is a node too. The list's title is written before the first name is looked for,
    // so it stands even with nothing below it.
    BNode node(At("empty").c_str());
    BString out;
    Inspect_BNode(out, &node, 0, "\n");
    EXPECT_SAME_TEXT("\n[BNode object, ptr=" + Ptr(&node) +
                         "]\n  |  InitCheck= B_OK\n  |  GetNextAttrName list:\n",
                     Str(out));
}

TEST_F(NodeInspectTest, FailedInitialisationEndsTheDump) {
    BNode missing(At("missing").c_str());
    BNode unset;
    BString out;
    // Both dumps go into one string, so the second header directly behind the first status also
    // shows that nothing follows a failed check. The two statuses differ: one node was given a
    // path that does not exist, the other was never given one.
    Inspect_BNode(out, &missing, 0, "");
    Inspect_BNode(out, &unset, 0, "");
    EXPECT_SAME_TEXT("[BNode object, ptr=" + Ptr(&missing) +
                         "]\n  |  InitCheck= " + kEntryNotFound +
                         "[BNode object, ptr=" + Ptr(&unset) + "]\n  |  InitCheck= " + kNoInit,
                     Str(out));
}

// ---------------------------------------------------------------------------------------------
// Entry lists and directories

using DirectoryInspectTest = StorageInspectTest;

TEST_F(DirectoryInspectTest, DirectoryWithThreeEntries) {
    MakeDir("three");
    // A file, a directory and a link count as one entry each. "." and ".." are not counted, and
    // the link is not followed.
    MakeFile("three/a");
    MakeDir("three/b");
    ASSERT_EQ(symlink("a", At("three/c").c_str()), 0);
    BDirectory directory(At("three").c_str());
    BString out;
    Inspect_BDirectory(out, &directory, 0, "\n");
    EXPECT_SAME_TEXT("\n[BDirectory object, ptr=" + Ptr(&directory) +
                         "]\n  |  InitCheck= B_OK\n  |  CountEntries= 3\n"
                         "  |  IsRootDirectory= False\n",
                     Str(out));

    // The same count through the list interface, whose address is that of its own part.
    BEntryList* list = &directory;
    BString listOut;
    Inspect_BEntryList(listOut, list, 1, "List: ");
    EXPECT_SAME_TEXT(Units(1) + "List: [BEntryList object, ptr=" + Ptr(list) + "]\n" + Units(2) +
                         "CountEntries= 3\n",
                     Str(listOut));
}

TEST_F(DirectoryInspectTest, RootDirectory) {
    BDirectory root("/");
    // Other programs may add or remove entries of the root directory during the test, so the count
    // is compared in a round in which it stands still.
    ExpectStable(
        [&] {
            return "[BDirectory object, ptr=" + Ptr(&root) +
                   "]\n  |  InitCheck= B_OK\n  |  CountEntries= " +
                   std::to_string(CountDirectory("/")) + "\n  |  IsRootDirectory= True\n";
        },
        [&] {
            BString out;
            Inspect_BDirectory(out, &root, 0, "");
            return Str(out);
        });
}

TEST_F(DirectoryInspectTest, FailedInitialisationEndsTheDump) {
    MakeFile("plain");
    // The path exists but names a file, so the status tells that apart from a missing directory,
    // and neither the count nor the root question is asked.
    BDirectory file(At("plain").c_str());
    BString out;
    Inspect_BDirectory(out, &file, 0, "");
    EXPECT_SAME_TEXT("[BDirectory object, ptr=" + Ptr(&file) +
                         "]\n  |  InitCheck= (-2147459067 or 0x80006005) B_NOT_A_DIRECTORY, Not "
                         "a directory\n",
                     Str(out));
}

// A count that is an error status is written as the failure it is.
TEST_F(DirectoryInspectTest, DirectoryRemovedBeforeCountingGivesAStatusLine) {
    MakeDir("gone");
    MakeFile("gone/a");
    BDirectory directory(At("gone").c_str());
    // The order matters twice: the directory object is made while the directory exists, so that
    // its check still says B_OK, and the file goes first because rmdir refuses a directory that
    // has entries.
    ASSERT_EQ(unlink(At("gone/a").c_str()), 0);
    ASSERT_EQ(rmdir(At("gone").c_str()), 0);
    BString out;
    Inspect_BDirectory(out, &directory, 0, "");
    Inspect_BEntryList(out, &directory, 0, "");
    // The status takes the place of the number behind "CountEntries= ", with "failed, " before it.
    // In the directory's dump the root question still follows; the list's dump has no further row.
    EXPECT_SAME_TEXT("[BDirectory object, ptr=" + Ptr(&directory) +
                         "]\n  |  InitCheck= B_OK\n  |  CountEntries= failed, " + kEntryNotFound +
                         "  |  IsRootDirectory= False\n[BEntryList object, ptr=" +
                         Ptr(static_cast<BEntryList*>(&directory)) +
                         "]\n  |  CountEntries= failed, " + kEntryNotFound,
                     Str(out));
}

TEST_F(DirectoryInspectTest, DirectoryRemovedWhileCountedNeverBreaksTheDump) {
    // Any count from 40 down to 0, or the directory gone.
    std::set<std::string> counts = {"failed, " + kEntryNotFound};
    // The removal can be at any stage when the count is taken, so each number from 0 to 40 is
    // right, as is the status of a directory that is gone. Each form ends with a newline, like the
    // part cut out of the dump below.
    for (int n = 0; n <= 40; n++) counts.insert(std::to_string(n) + "\n");
    for (int round = 0; round < 50; round++) {
        const std::string name = "busy" + std::to_string(round);
        MakeDir(name);
        for (int i = 0; i < 40; i++) MakeFile(name + "/" + std::to_string(i));
        BDirectory directory(At(name).c_str());
        std::atomic<bool> started{false};
        // The flag is raised before the first unlink, and the main thread waits for it, so that
        // the inspection starts while the files are being removed and not before the thread has
        // begun to run.
        std::thread remover([&] {
            started = true;
            for (int i = 0; i < 40; i++) unlink(At(name + "/" + std::to_string(i)).c_str());
            rmdir(At(name).c_str());
        });
        while (!started) std::this_thread::yield();
        BString out;
        Inspect_BDirectory(out, &directory, 0, "");
        // The thread is joined before the assertions: a failing one returns from the test, and
        // destroying a thread that is still joinable ends the process. It also lets go of the
        // names it uses by reference.
        remover.join();
        const std::string head = "[BDirectory object, ptr=" + Ptr(&directory) +
                                 "]\n  |  InitCheck= B_OK\n  |  CountEntries= ";
        const std::string tail = "  |  IsRootDirectory= False\n";
        const std::string text = Str(out);
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
        // What lies between head and tail must not be empty. The check also guards the subtraction
        // below, which is unsigned and would wrap to a huge length if the text were shorter than
        // the two together.
        ASSERT_GT(text.size(), head.size() + tail.size()) << text;
        ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
        ASSERT_EQ(counts.count(text.substr(head.size(), text.size() - head.size() - tail.size())),
                  1u)
            << text;
    }
}

// ---------------------------------------------------------------------------------------------
// Entries

using EntryInspectTest = StorageInspectTest;

TEST_F(EntryInspectTest, ExistingFileWithItsPathAndReference) {
    MakeFile("data");
    BEntry entry(At("data").c_str());
    BString out;
    Inspect_BEntry(out, &entry, 0, "\n");
    // The labels GetPath and GetRef are followed on the same line by the header of a nested dump,
    // whose own rows stand one level deeper. The path and the reference are made inside the
    // inspector, so their addresses are masked.
    EXPECT_SAME_TEXT("\n[BEntry object, ptr=" + Ptr(&entry) +
                         "]\n  |  InitCheck= B_OK\n  |  Exists= True\n  |  GetName= data\n"
                         "  |  GetPath: [BPath object, ptr=LOCAL]\n" +
                         Units(2) + "InitCheck= B_OK\n" + Units(2) + "Leaf= data\n" + Units(2) +
                         "Path= " + At("data") + "\n  |  GetRef: [entry_ref struct, ptr=LOCAL]\n" +
                         RefLines(fDir, "data", 2),
                     MaskLocals(Str(out), {&entry}));
}

TEST_F(EntryInspectTest, MissingEntryStillHasNamePathAndReference) {
    // The directory exists and only the last name does not. The name, path and reference come from
    // the directory and that name, so Exists is the one row that differs from an existing file's.
    BEntry entry(At("missing").c_str());
    BString out;
    Inspect_BEntry(out, &entry, 1, "");
    EXPECT_SAME_TEXT(Units(1) + "[BEntry object, ptr=" + Ptr(&entry) + "]\n" + Units(2) +
                         "InitCheck= B_OK\n" + Units(2) + "Exists= False\n" + Units(2) +
                         "GetName= missing\n" + Units(2) + "GetPath: [BPath object, ptr=LOCAL]\n" +
                         Units(3) + "InitCheck= B_OK\n" + Units(3) + "Leaf= missing\n" + Units(3) +
                         "Path= " + At("missing") + "\n" + Units(2) +
                         "GetRef: [entry_ref struct, ptr=LOCAL]\n" + RefLines(fDir, "missing", 3),
                     MaskLocals(Str(out), {&entry}));
}

// Every row is attempted; the path and the reference need the entry's directory.
TEST_F(EntryInspectTest, EntryWhoseDirectoryIsGoneGivesAStatusLinePerRow) {
    MakeDir("sub");
    BEntry entry(At("sub/leaf").c_str());
    // Removed after the entry was made, so the check still says B_OK. The entry keeps its leaf
    // name by itself, and that row succeeds without the directory.
    ASSERT_EQ(rmdir(At("sub").c_str()), 0);
    BString out;
    Inspect_BEntry(out, &entry, 0, "");
    EXPECT_SAME_TEXT("[BEntry object, ptr=" + Ptr(&entry) +
                         "]\n  |  InitCheck= B_OK\n  |  Exists= False\n  |  GetName= leaf\n"
                         "  |  GetPath: failed, " +
                         kEntryNotFound + "  |  GetRef: failed, " + kEntryNotFound,
                     Str(out));
}

TEST_F(EntryInspectTest, RootEntryIsItsOwnDotEntry) {
    // The root has no parent to be listed in, so its reference names the root directory itself
    // with ".". The entry's name is "/", while the leaf of its path is empty.
    BEntry root("/");
    BString out;
    Inspect_BEntry(out, &root, 0, "");
    EXPECT_SAME_TEXT("[BEntry object, ptr=" + Ptr(&root) +
                         "]\n  |  InitCheck= B_OK\n  |  Exists= True\n  |  GetName= /\n"
                         "  |  GetPath: [BPath object, ptr=LOCAL]\n" +
                         Units(2) + "InitCheck= B_OK\n" + Units(2) + "Leaf= \n" + Units(2) +
                         "Path= /\n  |  GetRef: [entry_ref struct, ptr=LOCAL]\n" +
                         RefLines("/", ".", 2),
                     MaskLocals(Str(out), {&root}));
}

TEST_F(EntryInspectTest, BadPathsGiveTheirStatusLine) {
    MakeDir("dir");
    MakeFile("dir/data");
    // The two links point at each other, so following either one never ends at a file.
    ASSERT_EQ(symlink("loop-b", At("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", At("loop-b").c_str()), 0);
    // A name may have 255 bytes on the usual Linux file systems: 256 is the first length refused,
    // and 255, used further down, the last one accepted.
    const std::string longName(256, 'n');
    const std::string longestName(255, 'n');
    struct Case {
        std::string path;
        bool traverse;
        std::string initCheck;
    };
    // The first loop fails because the link is to be followed. The second fails without that,
    // since a link in the middle of a path has to be resolved to get to "data". The long names
    // fail before anything is looked up by them, and the last row lacks the directory that an
    // entry needs.
    const Case cases[] = {
        {At("loop-a"), true, kLinkLimit},
        {At("loop-a/data"), false, kLinkLimit},
        {At(longName), false, kNameTooLong},
        {At(std::string(5000, 'd') + "/data"), false, kNameTooLong},
        {At("missing-dir/data"), false, kEntryNotFound},
    };
    for (const Case& c : cases) {
        BEntry entry(c.path.c_str(), c.traverse);
        BString out;
        Inspect_BEntry(out, &entry, 0, "");
        // The message names the path by its first 80 characters, as one of the rows is more than
        // 5000 long.
        EXPECT_SAME_TEXT("[BEntry object, ptr=" + Ptr(&entry) + "]\n  |  InitCheck= " + c.initCheck,
                         Str(out))
            << c.path.substr(0, 80);
    }

    // A link loop that is not followed is an entry like any other; ".." is resolved.
    BEntry loop(At("loop-a").c_str());
    BEntry dotted(At("dir/../dir/./data").c_str());
    BEntry longest(At(longestName).c_str());
    BString out;
    Inspect_BEntry(out, &loop, 0, "");
    Inspect_BEntry(out, &dotted, 0, "");
    Inspect_BEntry(out, &longest, 0, "");
    const std::string text = MaskLocals(Str(out), {&loop, &dotted, &longest});
    // Three entries share one text, so each is searched for by a piece that belongs to it alone:
    // the loop exists as a link, "dir/../dir/./data" comes out as "dir/data", and the longest name
    // is valid although no file has it.
    EXPECT_NE(text.find("  |  Exists= True\n  |  GetName= loop-a\n"), std::string::npos) << text;
    EXPECT_NE(text.find(Units(2) + "Path= " + At("dir/data") + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  |  Exists= False\n  |  GetName= " + longestName + "\n"),
              std::string::npos)
        << text;
}

// ---------------------------------------------------------------------------------------------
// Paths

using PathInspectTest = StorageInspectTest;

TEST_F(PathInspectTest, FailedInitialisationWritesOneLine) {
    BPath unset;
    BPath tooLong(At(std::string(256, 'n')).c_str());
    // The cast gives the null pointer the type of a path text. A path made from it reports a bad
    // value, where the default-made one above reports that it was never initialised.
    BPath relativeLeafMissing(static_cast<const char*>(nullptr));
    BString out;
    Inspect_BPath(out, &unset, 1, "");
    Inspect_BPath(out, &tooLong, 0, "");
    Inspect_BPath(out, &relativeLeafMissing, 0, "");
    EXPECT_SAME_TEXT(Units(1) + "[BPath object, ptr=" + Ptr(&unset) + "]\n" + Units(2) +
                         "InitCheck= failed, " + kNoInit + "[BPath object, ptr=" + Ptr(&tooLong) +
                         "]\n  |  InitCheck= failed, " + kNameTooLong + "[BPath object, ptr=" +
                         Ptr(&relativeLeafMissing) + "]\n  |  InitCheck= failed, " + kBadValue,
                     Str(out));
}

TEST_F(PathInspectTest, LeafAndNormalisedPath) {
    // The path is tidied as text: neither "a" nor "b" has been made, and still "/a/../b//c/."
    // becomes "/b/c". Going up from the root stays at the root, which has an empty leaf. The last
    // row has the longest name that is accepted.
    const struct {
        std::string text;
        const char* leaf;
        std::string path;
    } cases[] = {
        {fDir + "/a/../b//c/.", "c", fDir + "/b/c"},
        {"/../..", "", "/"},
        {fDir + "/" + std::string(255, 'n'), nullptr, fDir + "/" + std::string(255, 'n')},
    };
    for (const auto& c : cases) {
        BPath path(c.text.c_str());
        BString out;
        Inspect_BPath(out, &path, 0, "\n");
        // The table holds its leaves as plain pointers, which cannot own a name built at run time,
        // so null stands for the 255 characters.
        const std::string leaf = c.leaf != nullptr ? c.leaf : std::string(255, 'n');
        EXPECT_SAME_TEXT("\n[BPath object, ptr=" + Ptr(&path) +
                             "]\n  |  InitCheck= B_OK\n  |  Leaf= " + leaf +
                             "\n  |  Path= " + c.path + "\n",
                         Str(out));
    }
}

// ---------------------------------------------------------------------------------------------
// Files and streams

using FileInspectTest = StorageInspectTest;

TEST_F(FileInspectTest, OpenModesShowAsReadableAndWritable) {
    MakeFile("data", "abc");
    // The third row matters most: a file opened for writing alone must not be taken as readable.
    const struct {
        uint32 mode;
        const char* readable;
        const char* writable;
    } cases[] = {
        {B_READ_ONLY, "True", "False"},
        {B_READ_WRITE, "True", "True"},
        {B_WRITE_ONLY, "False", "True"},
    };
    for (const auto& c : cases) {
        BFile file(At("data").c_str(), c.mode);
        BString out;
        Inspect_BFile(out, &file, 1, "File: ");
        EXPECT_SAME_TEXT(Units(1) + "File: [BFile object, ptr=" + Ptr(&file) + "]\n" + Units(2) +
                             "InitCheck= B_OK\n" + Units(2) + "IsReadable= " + c.readable + "\n" +
                             Units(2) + "IsWritable= " + c.writable + "\n",
                         Str(out));
    }
}

TEST_F(FileInspectTest, FailedInitialisationSaysFailed) {
    MakeDir("dir");
    // A directory is opened just for reading, which the system allows for a plain open; the file
    // object still refuses it, with a status of its own.
    BFile directory(At("dir").c_str(), B_READ_ONLY);
    BFile missing(At("missing").c_str(), B_READ_ONLY);
    BString out;
    Inspect_BFile(out, &directory, 0, "");
    Inspect_BFile(out, &missing, 0, "");
    EXPECT_SAME_TEXT("[BFile object, ptr=" + Ptr(&directory) + "]\n  |  InitCheck= failed, " +
                         kIsADirectory + "[BFile object, ptr=" + Ptr(&missing) +
                         "]\n  |  InitCheck= failed, " + kEntryNotFound,
                     Str(out));
}

TEST_F(FileInspectTest, PositionOfFileAndMemoryStreams) {
    // The ten bytes written leave the position at 10, and three back from there is 7. The dump
    // must show the position without moving it.
    BFile file(At("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
    ASSERT_EQ(file.Write("0123456789", 10), 10);
    ASSERT_EQ(file.Seek(-3, SEEK_CUR), 7);
    // A position past 32 bits, without the bytes behind it.
    BMallocIO memory;
    ASSERT_EQ(memory.Seek(5000000001LL, SEEK_SET), 5000000001LL);
    BString out;
    Inspect_BPositionIO(out, &file, 0, "");
    Inspect_BPositionIO(out, &memory, 2, "IO: ");
    // The stream is inspected through its BPositionIO part, so the header shows that part's
    // address, which the cast yields, and not the address of the whole file object.
    EXPECT_SAME_TEXT("[BPositionIO object, ptr=" + Ptr(static_cast<BPositionIO*>(&file)) +
                         "]\n  |  Position= 7\n" + Units(2) + "IO: [BPositionIO object, ptr=" +
                         Ptr(&memory) + "]\n" + Units(3) + "Position= 5000000001\n",
                     Str(out));
}

// ---------------------------------------------------------------------------------------------
// Node information

using NodeInfoInspectTest = StorageInspectTest;

TEST_F(NodeInfoInspectTest, TypePreferredApplicationAndHint) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("doc");
    MakeFile("editor", "", 0755);
    // The information object works on the node it is given by pointer, so the node is declared
    // first and outlives it.
    BNode node(At("doc").c_str());
    BNodeInfo info(&node);
    entry_ref editor;
    ASSERT_EQ(get_ref_for_path(At("editor").c_str(), &editor), B_OK);
    // The setters are called in a different order from the rows of the dump: the hint comes first
    // there, then the preferred application and the type.
    ASSERT_EQ(info.SetType("text/plain"), B_OK);
    ASSERT_EQ(info.SetPreferredApp("application/x-vnd.wisp-editor"), B_OK);
    ASSERT_EQ(info.SetAppHint(&editor), B_OK);
    BString out;
    Inspect_BNodeInfo(out, &info, 0, "\n");
    // The reference's header follows its label, after the indentation once more.
    EXPECT_SAME_TEXT("\n[BNodeInfo object, ptr=" + Ptr(&info) +
                         "]\n  |  InitCheck= B_OK\n  |  GetAppHint:   |  [entry_ref struct, "
                         "ptr=LOCAL]\n" +
                         RefLines(fDir, "editor", 2) +
                         "  |  GetPreferredApp= application/x-vnd.wisp-editor\n"
                         "  |  GetType= text/plain\n",
                     MaskLocals(Str(out), {&info}));
}

TEST_F(NodeInfoInspectTest, NodeWithoutTypeGivesAFailurePerRow) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("bare");
    // The node itself is fine, so the check succeeds and each of the three rows is tried by
    // itself; a missing hint does not keep the other two from being asked.
    BNode node(At("bare").c_str());
    BNodeInfo info(&node);
    BString out;
    Inspect_BNodeInfo(out, &info, 1, "Info: ");
    EXPECT_SAME_TEXT(Units(1) + "Info: [BNodeInfo object, ptr=" + Ptr(&info) + "]\n" + Units(2) +
                         "InitCheck= B_OK\n" + Units(2) + "GetAppHint: failed, " + kEntryNotFound +
                         Units(2) + "GetPreferredApp= failed, " + kEntryNotFound + Units(2) +
                         "GetType= failed, " + kEntryNotFound,
                     Str(out));
}

TEST_F(NodeInfoInspectTest, FailedInitialisationWritesHeaderAndOneLine) {
    BNodeInfo unset;
    BNode missing(At("missing").c_str());
    // An information object made on a node that failed takes over the node's status, so the reader
    // learns that the file is missing and not merely that the object is unset.
    BNodeInfo ofMissing(&missing);
    BString out;
    Inspect_BNodeInfo(out, &unset, 0, "");
    Inspect_BNodeInfo(out, &ofMissing, 0, "");
    EXPECT_SAME_TEXT("[BNodeInfo object, ptr=" + Ptr(&unset) + "]\n  |  InitCheck= failed, " +
                         kNoInit + "[BNodeInfo object, ptr=" + Ptr(&ofMissing) +
                         "]\n  |  InitCheck= failed, " + kEntryNotFound,
                     Str(out));
}

// ---------------------------------------------------------------------------------------------
// Application file information

using AppFileInfoInspectTest = StorageInspectTest;

version_info Version(uint32 major, uint32 middle, uint32 minor, uint32 variety,
                     const char* shortInfo, const char* longInfo) {
    version_info version = {};
    // The fields are set one by one on a zeroed structure. The internal number is 7 in each
    // version made here, so the tests expect it without passing it.
    version.major = major;
    version.middle = middle;
    version.minor = minor;
    version.variety = variety;
    version.internal = 7;
    // The texts go into arrays of fixed size; snprintf cuts what is too long and still ends the
    // text with a zero byte.
    snprintf(version.short_info, sizeof(version.short_info), "%s", shortInfo);
    snprintf(version.long_info, sizeof(version.long_info), "%s", longInfo);
    return version;
}

TEST_F(AppFileInfoInspectTest, FlagsSignatureTypesAndVersions) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("app", "", 0755);
    // Opened for writing as well, since the setters below store their values in this file.
    BFile file(At("app").c_str(), B_READ_WRITE);
    BAppFileInfo info(&file);
    ASSERT_EQ(info.SetSignature("application/x-vnd.wisp-demo"), B_OK);
    // The two flags are 1 and 4, which gives the (5) of the expected row, followed by their names
    // with a comma between them.
    ASSERT_EQ(info.SetAppFlags(B_MULTIPLE_LAUNCH | B_BACKGROUND_APP), B_OK);
    BMessage types;
    types.AddString("types", "text/plain");
    types.AddString("types", "image/png");
    ASSERT_EQ(info.SetSupportedTypes(&types), B_OK);
    // The two versions differ in each number, in their variety and in their texts, so that an
    // exchange of the application's and the system's would show. The system's long text is left
    // out to see a row that ends after its label.
    const version_info app = Version(1, 2, 3, B_BETA_VERSION, "1.2.3", "Wisp demo 1.2.3");
    const version_info system = Version(5, 0, 1, B_FINAL_VERSION, "R5", "");
    ASSERT_EQ(info.SetVersionInfo(&app, B_APP_VERSION_KIND), B_OK);
    ASSERT_EQ(info.SetVersionInfo(&system, B_SYSTEM_VERSION_KIND), B_OK);
    BString out;
    Inspect_BAppFileInfo(out, &info, 0, "\n");
    const std::string in = Units(2);
    // The labels are compared to the letter. The application version's has a colon before the
    // structure and the system version's has none, though the latter does have one when the
    // version cannot be read, as the next test shows.
    EXPECT_SAME_TEXT(
        "\n[BAppFileInfo object, ptr=" + Ptr(&info) +
            "]\n  |  InitCheck= B_OK\n"
            "  |  GetAppFlags: (5)B_MULTIPLE_LAUNCH,B_BACKGROUND_APP\n"
            "  |  GetSignature= application/x-vnd.wisp-demo\n"
            "  |  GetSupportedTypes: \n" +
            in + "Type=text/plain\n" + in + "Type=image/png\n" +
            "  |  GetVersionInfo(B_APP_VERSION_KIND): [version_info struct, "
            "ptr=LOCAL]\n" +
            in + "major= 1\n" + in + "middle= 2\n" + in + "minor= 3\n" + in + "variety= 2\n" + in +
            "internal= 7\n" + in + "short_info= 1.2.3\n" + in + "long_info= Wisp demo 1.2.3\n" +
            "  |  GetVersionInfo(B_SYSTEM_VERSION_KIND) [version_info struct, "
            "ptr=LOCAL]\n" +
            in + "major= 5\n" + in + "middle= 0\n" + in + "minor= 1\n" + in + "variety= 5\n" + in +
            "internal= 7\n" + in + "short_info= R5\n" + in + "long_info= \n" +
            "  |  IsUsingAttributes= True\n  |  IsUsingResources= False\n",
        MaskLocals(Str(out), {&info}));
}

TEST_F(AppFileInfoInspectTest, FileWithoutSupportedTypesOrVersions) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("app", "", 0755);
    BFile file(At("app").c_str(), B_READ_WRITE);
    BAppFileInfo info(&file);
    const BMessage none;
    // An empty list of types is stored, which is not the same as storing none: the row then has
    // its title and nothing below, where a missing value would give a failure.
    ASSERT_EQ(info.SetSupportedTypes(&none), B_OK);
    // With both locations in use the last two rows are both True; the test before has attributes
    // alone.
    info.SetInfoLocation(B_USE_BOTH_LOCATIONS);
    BString out;
    Inspect_BAppFileInfo(out, &info, 1, "");
    // Flags that cannot be read show as 0.
    const std::string in = Units(2);
    EXPECT_SAME_TEXT(Units(1) + "[BAppFileInfo object, ptr=" + Ptr(&info) + "]\n" + in +
                         "InitCheck= B_OK\n" + in + "GetAppFlags: (0)B_SINGLE_LAUNCH\n" + in +
                         "GetSignature= failed, " + kEntryNotFound + in + "GetSupportedTypes: \n" +
                         in + "GetVersionInfo(B_APP_VERSION_KIND): failed, " + kEntryNotFound + in +
                         "GetVersionInfo(B_SYSTEM_VERSION_KIND): failed, " + kEntryNotFound + in +
                         "IsUsingAttributes= True\n" + in + "IsUsingResources= True\n",
                     Str(out));
}

TEST_F(AppFileInfoInspectTest, LaunchKindAndFlagBits) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("app", "", 0755);
    BFile file(At("app").c_str(), B_READ_WRITE);
    BAppFileInfo info(&file);
    // The lowest two bits are the launch kind, a number and not two flags, while 4 and 8 are flags
    // of their own. So 0xA is kind 2 with 8 added, and 0xF is kind 3, which has no name, with 4
    // and 8, which leaves two names.
    const struct {
        uint32 flags;
        const char* line;
    } cases[] = {
        {0x0, "GetAppFlags: (0)B_SINGLE_LAUNCH\n"},
        {0x2, "GetAppFlags: (2)B_EXCLUSIVE_LAUNCH\n"},
        {0xA, "GetAppFlags: (10)B_EXCLUSIVE_LAUNCH,B_ARGV_ONLY\n"},
        {0xF, "GetAppFlags: (15)B_BACKGROUND_APP,B_ARGV_ONLY\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(info.SetAppFlags(c.flags), B_OK);
        BString out;
        Inspect_BAppFileInfo(out, &info, 0, "");
        // The row is searched for with its newline and indentation before it and its newline
        // behind, so neither a part of a row nor extra names at its end can pass.
        EXPECT_NE(Str(out).find(std::string("\n  |  ") + c.line), std::string::npos) << Str(out);
    }

    // The launch kind 3 with no bit names nothing: the comma removed is the header's.
    ASSERT_EQ(info.SetAppFlags(0x3), B_OK);
    BString out("kept, ");
    Inspect_BAppFileInfo(out, &info, 0, "");
    const std::string start = "kept, [BAppFileInfo object ptr=" + Ptr(&info) +
                              "]\n  |  InitCheck= B_OK\n  |  GetAppFlags: (3)\n";
    // Only the beginning is compared, up to the flags row; the rows after it depend on values that
    // this test does not set.
    EXPECT_SAME_TEXT(start, Str(out).substr(0, start.size()));
}

TEST_F(AppFileInfoInspectTest, FailedInitialisationEndsTheDump) {
    BAppFileInfo unset;
    BString out;
    // None of the later rows is asked for: even the two location questions, which need no file,
    // are left out after a failed check.
    Inspect_BAppFileInfo(out, &unset, 0, "");
    EXPECT_SAME_TEXT(
        "[BAppFileInfo object, ptr=" + Ptr(&unset) + "]\n  |  InitCheck= failed, " + kNoInit,
        Str(out));
}

// ---------------------------------------------------------------------------------------------
// File types

using MimeTypeInspectTest = StorageInspectTest;

TEST_F(MimeTypeInspectTest, InstalledTypeWithFullSupportLists) {
    MakeFile("editor", "", 0755);
    entry_ref editor;
    ASSERT_EQ(get_ref_for_path(At("editor").c_str(), &editor), B_OK);
    // Application b is registered before a, yet the dump lists a first, so the order shown is not
    // that of registration. Application c supports the whole of "text" and is listed as supertype
    // support; d supports another type and must not appear.
    const struct {
        const char* application;
        const char* type;
    } supports[] = {
        {"application/x-vnd.wisp-b", "text/x-wisp"},
        {"application/x-vnd.wisp-a", "text/x-wisp"},
        {"application/x-vnd.wisp-c", "text"},
        {"application/x-vnd.wisp-d", "image/png"},
    };
    for (const auto& s : supports) {
        BMessage types;
        types.AddString("types", s.type);
        ASSERT_EQ(BMimeType(s.application).SetSupportedTypes(&types), B_OK);
    }
    BMimeType type("text/x-wisp");
    ASSERT_EQ(type.SetShortDescription("Wisp notes"), B_OK);
    ASSERT_EQ(type.SetLongDescription("Notes kept by the wisp demo"), B_OK);
    ASSERT_EQ(type.SetPreferredApp("application/x-vnd.wisp-a"), B_OK);
    ASSERT_EQ(type.SetAppHint(&editor), B_OK);
    // The message's code is shown as its four characters, "what=attr". The extensions below are in
    // a message without a code, for which nothing follows "what=".
    BMessage attributes('attr');
    attributes.AddString("attr:name", "Wisp:title");
    // A type code is stored as a number: B_STRING_TYPE is 'CSTR', whose four bytes are 0x43535452,
    // or 1129534546, as the dump writes it.
    attributes.AddInt32("attr:type", B_STRING_TYPE);
    ASSERT_EQ(type.SetAttrInfo(&attributes), B_OK);
    BMessage extensions;
    extensions.AddString("extensions", "wsp");
    extensions.AddString("extensions", "wisp");
    ASSERT_EQ(type.SetFileExtensions(&extensions), B_OK);

    BString out;
    Inspect_BMimeType(out, &type, 0, "\n");
    const std::string item = Units(3);
    // Nested messages have their header at two units and their fields at three. The sizes include
    // the terminating zero, so "Wisp:title" has 11 bytes, "wsp" 4 and "wisp" 5. With two values
    // under one name, each gets a row with its place, 1 of 2 and 2 of 2.
    EXPECT_SAME_TEXT(
        "\n[BMimeType object, ptr=" + Ptr(&type) +
            "]\n  |  InitCheck= B_OK\n  |  GetAppHint: [entry_ref struct, ptr=LOCAL]\n" +
            RefLines(fDir, "editor", 2) + "  |  GetAttrInfo: \n" + Units(2) +
            "B_MESSAGE_TYPE,    (),               [1 of 1], what=attr\n" + item +
            "B_STRING_TYPE,     (attr:name),      [1 of 1], size=11, Wisp:title\n" + item +
            "B_INT32_TYPE,      (attr:type),      [1 of 1], size= 4, value=0x43535452 "
            "(1129534546)\n"
            "  |  GetFileExtensions: \n" +
            Units(2) + "B_MESSAGE_TYPE,    (),               [1 of 1], what=\n" + item +
            "B_STRING_TYPE,     (extensions),     [1 of 2], size= 4, wsp\n" + item +
            "B_STRING_TYPE,     (extensions),     [2 of 2], size= 5, wisp\n"
            "  |  GetLongDescription: Notes kept by the wisp demo\n"
            "  |  GetShortDescription: Wisp notes\n"
            "  |  GetPreferredApp= application/x-vnd.wisp-a\n"
            "  |  GetSupportingApps:\n" +
            Units(2) + "Full support: application/x-vnd.wisp-a\n" + Units(2) +
            "Full support: application/x-vnd.wisp-b\n" + Units(2) +
            "Supertype support: application/x-vnd.wisp-c\n"
            "  |  IsInstalled= True\n  |  IsValid= True\n  |  IsSupertypeOnly= False\n"
            "  |  Type= text/x-wisp\n",
        MaskLocals(Str(out), {&type}));
}

TEST_F(MimeTypeInspectTest, TypeThatIsNotInstalled) {
    // A name without a slash is a valid type that stands for a whole group. The properties that
    // would have been stored fail one by one, while the questions about the name itself are still
    // answered.
    BMimeType type("audio");
    BString out;
    Inspect_BMimeType(out, &type, 1, "Type: ");
    const std::string in = Units(2);
    EXPECT_SAME_TEXT(
        Units(1) + "Type: [BMimeType object, ptr=" + Ptr(&type) + "]\n" + in + "InitCheck= B_OK\n" +
            in + "GetAppHint: failed, " + kEntryNotFound + in + "GetAttrInfo: failed, " +
            kEntryNotFound + in + "GetFileExtensions: failed, " + kEntryNotFound + in +
            "GetLongDescription: failed, " + kEntryNotFound + in + "GetShortDescription: failed, " +
            kEntryNotFound + in + "GetPreferredApp= failed, " + kEntryNotFound + in +
            "GetSupportingApps:\n" + in + "IsInstalled= False\n" + in + "IsValid= True\n" + in +
            "IsSupertypeOnly= True\n" + in + "Type= audio\n",
        Str(out));
}

// The type text is NULL exactly when the initialisation failed, so the dump ends before it.
TEST_F(MimeTypeInspectTest, TypeWithoutTextEndsAtItsInitialisation) {
    BMimeType unset;
    BMimeType invalid("no type");
    ASSERT_EQ(invalid.Type(), nullptr);
    BString out;
    Inspect_BMimeType(out, &unset, 0, "");
    Inspect_BMimeType(out, &invalid, 0, "");
    EXPECT_SAME_TEXT("[BMimeType object, ptr=" + Ptr(&unset) + "]\n  |  InitCheck= failed, " +
                         kNoInit + "[BMimeType object, ptr=" + Ptr(&invalid) +
                         "]\n  |  InitCheck= failed, " + kBadValue,
                     Str(out));
}

// The platform's GetSupportingApps always writes both counts and as many texts as they say;
// the list is read from any message so, the broken ones included.
TEST(SupportingAppsTest, CountsDecideHowTheTextsAreRead) {
    struct Case {
        const char* name;
        std::function<void(BMessage&)> fill;
        std::string lines;
    };
    const std::string in = Units(2);
    // The texts share one name and are told apart by their index: the fully supporting
    // applications come first, and those for the supertype follow them.
    auto apps = [](BMessage& m, std::vector<const char*> texts) {
        for (const char* text : texts) m.AddString("applications", text);
    };
    const Case cases[] = {
        {"two full, one supertype",
         [&](BMessage& m) {
             // The full count of 2 takes the texts 0 and 1, and the supertype list goes on at
             // index 2, which is "c".
             m.AddInt32("be:sub", 2);
             m.AddInt32("be:super", 1);
             apps(m, {"a", "b", "c"});
         },
         in + "Full support: a\n" + in + "Full support: b\n" + in + "Supertype support: c\n"},
        {"no full support: the supertype list starts at text 0",
         [&](BMessage& m) {
             m.AddInt32("be:sub", 0);
             m.AddInt32("be:super", 1);
             apps(m, {"a"});
         },
         in + "Supertype support: a\n"},
        {"negative full count",
         [&](BMessage& m) {
             // A count below zero is taken as 0; used as it is, -4 would make the supertype list
             // start at a negative index.
             m.AddInt32("be:sub", -4);
             m.AddInt32("be:super", 1);
             apps(m, {"a"});
         },
         in + "Supertype support: a\n"},
        {"missing be:super",
         [&](BMessage& m) {
             // If either count is missing there is no telling where one list ends and the other
             // starts, so a single line reports the message and the text in it is not shown.
             m.AddInt32("be:sub", 1);
             apps(m, {"a"});
         },
         in + "bad BMessage returned.\n"},
        {"missing be:sub",
         [&](BMessage& m) {
             m.AddInt32("be:super", 1);
             apps(m, {"a"});
         },
         in + "bad BMessage returned.\n"},
        {"fewer texts than counted",
         [&](BMessage& m) {
             // Index 2 has no text, which ends the full list with one bad line. The supertype list
             // then starts at index 3, as counted, and not behind the last text found, so it gives
             // a bad line too.
             m.AddInt32("be:sub", 3);
             m.AddInt32("be:super", 1);
             apps(m, {"a", "b"});
         },
         in + "Full support: a\n" + in + "Full support: b\n" + in + "bad BMessage format.\n" + in +
             "bad BMessage format.\n"},
        {"texts of the wrong type",
         [&](BMessage& m) {
             // The name is there, but holds a number, so the lookup of a text fails just as if
             // nothing were there. The supertype count of 0 adds no line.
             m.AddInt32("be:sub", 1);
             m.AddInt32("be:super", 0);
             m.AddInt32("applications", 5);
         },
         in + "bad BMessage format.\n"},
        {"a corrupt count stops after the first lookup past the texts",
         [&](BMessage& m) {
             // Each list ends at its first failed lookup, so there are two bad lines. Going on to
             // the end of the counts would mean three billion of them.
             m.AddInt32("be:sub", 1000000000);
             m.AddInt32("be:super", 2000000000);
             apps(m, {"a"});
         },
         in + "Full support: a\n" + in + "bad BMessage format.\n" + in + "bad BMessage format.\n"},
    };
    for (const Case& c : cases) {
        BMessage message;
        c.fill(message);
        BString out("GetSupportingApps:\n");
        // The function is called directly with a made-up message, and the indentation is handed
        // over as finished text, here two units as in a dump at level 0.
        wisp::AppendSupportingApps(out, message, BString(in.c_str()));
        EXPECT_SAME_TEXT("GetSupportingApps:\n" + c.lines, Str(out)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Volumes

using VolumeInspectTest = StorageInspectTest;

// The capability lines, from the volume's own answers.
std::string CapabilityLines(const BVolume& volume, int level) {
    // The values are the volume's own answers, so these rows check the labels, their order and
    // their depth, and not whether an answer is right for the file system in use.
    auto line = [&](const char* label, bool value) {
        return Units(level) + label + (value ? "True\n" : "False\n");
    };
    return line("IsPersistent= ", volume.IsPersistent()) +
           line("IsRemovable= ", volume.IsRemovable()) + line("IsReadOnly= ", volume.IsReadOnly()) +
           line("IsShared= ", volume.IsShared()) + line("KnowsAttr= ", volume.KnowsAttr()) +
           line("KnowsMime= ", volume.KnowsMime()) + line("KnowsQuery= ", volume.KnowsQuery());
}

TEST_F(VolumeInspectTest, VolumeOfTheTemporaryDirectory) {
    const long device = DeviceNumber(StatOf(fDir).st_dev);
    BVolume volume(device);
    ASSERT_EQ(volume.InitCheck(), B_OK);
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(volume.GetName(name), B_OK);
    BDirectory root;
    ASSERT_EQ(volume.GetRootDirectory(&root), B_OK);
    BEntry rootEntry;
    ASSERT_EQ(root.GetEntry(&rootEntry), B_OK);
    BPath rootPath;
    ASSERT_EQ(rootEntry.GetPath(&rootPath), B_OK);
    // The root was found from the device number alone; this makes sure that it leads to the same
    // file system as the temporary directory before its entries are counted.
    ASSERT_EQ(StatOf(rootPath.Path()).st_dev, StatOf(fDir).st_dev);

    // Free bytes and the root's entries change with the work of other programs, so both are read
    // again around each inspection.
    ExpectStable(
        [&] {
            // The system counts in units of f_frsize, so 1000 blocks of 4096 bytes are 4096000.
            // Free space is f_bavail, what an ordinary user may still fill, which can be less than
            // f_bfree. The wide type keeps the product of a large volume from overflowing.
            struct statvfs info;
            EXPECT_EQ(statvfs(fDir.c_str(), &info), 0);
            const std::string in = Units(1);
            return "\n[BVolume object, ptr=" + Ptr(&volume) + "]\n" + in + "InitCheck= B_OK\n" +
                   in + "Capacity= " +
                   std::to_string(static_cast<long long>(info.f_blocks) * info.f_frsize) + "\n" +
                   in + "FreeBytes= " +
                   std::to_string(static_cast<long long>(info.f_bavail) * info.f_frsize) + "\n" +
                   in + "Device= " + std::to_string(device) + "\n" + in + "GetName= " + name +
                   "\n" + in + "GetRootDirectory:\n" + Units(2) +
                   "[BDirectory object, ptr=LOCAL]\n" + Units(3) + "InitCheck= B_OK\n" + Units(3) +
                   "CountEntries= " + std::to_string(CountDirectory(rootPath.Path())) + "\n" +
                   Units(3) + "IsRootDirectory= True\n" + CapabilityLines(volume, 1);
        },
        [&] {
            BString out;
            Inspect_BVolume(out, &volume, 0, "\n");
            return MaskLocals(Str(out), {&volume});
        });
}

TEST_F(VolumeInspectTest, FailedInitialisationEndsTheDump) {
    // A number that no mounted volume has gives a bad value, unlike the volume that was never
    // given one.
    BVolume unknown(0x7ffffff0);
    BVolume unset;
    BString out;
    Inspect_BVolume(out, &unknown, 1, "");
    Inspect_BVolume(out, &unset, 0, "");
    EXPECT_SAME_TEXT(Units(1) + "[BVolume object, ptr=" + Ptr(&unknown) + "]\n" + Units(2) +
                         "InitCheck= " + kBadValue + "[BVolume object, ptr=" + Ptr(&unset) +
                         "]\n  |  InitCheck= " + kNoInit,
                     Str(out));
}

// A volume mounted over by another one has no reachable root. Mounting needs a mount namespace
// of the test's own: a child process makes one (with a user namespace where it is not root),
// mounts two file systems on one directory, inspects the lower one and reports the texts.
TEST_F(VolumeInspectTest, VolumeMountedOverHasNoRootDirectory) {
    MakeDir("mnt");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The child speaks to the parent through the pipe alone, and report does not return. That
        // is why the checks below need no else branch: after a report nothing further runs in the
        // child.
        auto report = [&](const std::string& text) {
            (void)!write(pipeFds[1], text.data(), text.size());
            // _exit leaves without the exit handlers and without writing out buffers copied from
            // the parent, which would otherwise appear twice.
            _exit(0);
        };
        // Both numbers are read before the new user namespace exists. Inside it, until a mapping
        // is written, the process would see the overflow numbers in their place.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        // A mount namespace needs a privilege that root has; an ordinary user gets it by making a
        // user namespace in the same call. Systems can forbid that, so a refusal skips the test
        // and does not fail it.
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            report(std::string("skip: no mount namespace: ") + strerror(errno));
        }
        if (uid != 0) {
            auto put = [](const char* file, const std::string& text) {
                FILE* f = fopen(file, "w");
                if (f == nullptr) return false;
                const bool ok = fputs(text.c_str(), f) >= 0;
                // The text is still in the stream's buffer after fputs and reaches the kernel when
                // the file is closed, so a refused mapping may first show in the result of fclose.
                return fclose(f) == 0 && ok;
            };
            // An ordinary user may write the group map only after setgroups has been denied, so
            // this comes first. Its result is not looked at; if it was needed and failed, the
            // write of gid_map fails below.
            put("/proc/self/setgroups", "deny");
            // One number is mapped: 0 inside stands for the user outside, as "0 1000 1" does for
            // uid 1000. Being 0 in there is what lets the child mount.
            if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
                report("skip: no user namespace mapping");
            }
        }
        const std::string point = At("mnt");
        // The whole tree is made private first, so that mounts made here do not spread to the
        // namespace that the child came from.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("lower", point.c_str(), "tmpfs", 0, "size=1m") != 0) {
            report(std::string("skip: cannot mount a tmpfs: ") + strerror(errno));
        }
        // Taken between the two mounts, while the path still leads to the lower file system. After
        // the next mount the same path gives the upper one's number.
        const long lower = DeviceNumber(StatOf(point).st_dev);
        if (mount("upper", point.c_str(), "tmpfs", 0, "size=1m") != 0) {
            report(std::string("skip: cannot mount over it: ") + strerror(errno));
        }
        BVolume volume(lower);
        if (volume.InitCheck() != B_OK) report("skip: the lower volume is not in the mount table");
        // Starts empty, so that a name which cannot be read leaves a usable text.
        char name[B_FILE_NAME_LENGTH] = "";
        volume.GetName(name);
        const std::string in = Units(1);
        // The expectation is made in the child, because the object's address and the volume's
        // values are those of this process and its namespace. The failed root line stands two
        // units deep, where the successful rows around it have one.
        const std::string expected =
            "[BVolume object, ptr=" + Ptr(&volume) + "]\n" + in + "InitCheck= B_OK\n" + in +
            "Capacity= " + std::to_string(static_cast<long long>(volume.Capacity())) + "\n" + in +
            "FreeBytes= " + std::to_string(static_cast<long long>(volume.FreeBytes())) + "\n" + in +
            "Device= " + std::to_string(lower) + "\n" + in + "GetName= " + name + "\n" + Units(2) +
            "GetRootDirectory= failed, " + kEntryNotFound + CapabilityLines(volume, 1);
        BString out;
        Inspect_BVolume(out, &volume, 0, "");
        // A zero byte separates the two texts; neither contains one, so the parent can split them
        // at the first it finds.
        report(expected + '\0' + Str(out));
    }
    // The parent's own copy of the writing end has to go, or the reading loop would never see the
    // end of the data.
    close(pipeFds[1]);
    std::string reply;
    char buffer[4096];
    // Everything is read before the child is waited for: a text larger than the pipe holds would
    // block the child in its write, and both would wait for each other.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
        reply.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // "skip: " is 6 characters long; what follows is the reason, which is given as the skip
    // message.
    if (reply.compare(0, 6, "skip: ") == 0) GTEST_SKIP() << reply.substr(6);
    const size_t split = reply.find('\0');
    ASSERT_NE(split, std::string::npos) << reply;
    EXPECT_SAME_TEXT(reply.substr(0, split), reply.substr(split + 1));
}

// ---------------------------------------------------------------------------------------------
// File panels

TEST(FilePanelInspectTest, SavePanelWithItsTarget) {
    // The looper is made with new because Quit disposes of it. The handler is on the stack, which
    // is why it is taken out before that call at the end of the test.
    BLooper* looper = new BLooper("panel looper");
    BHandler handler("saver");
    looper->AddHandler(&handler);
    BMessenger target(&handler);
    BFilePanel panel(B_SAVE_PANEL, &target, nullptr, 0, false, nullptr, nullptr, false, false);
    panel.Show();
    BString out;
    Inspect_BFilePanel(out, &panel, 0, "\n");
    // The messenger's target is shown by the names of the handler and its looper, and its team is
    // this process. The name of the mode stands behind the value after a further indentation,
    // which is empty when the mode is dumped at level 0.
    EXPECT_SAME_TEXT("\n[BFilePanel object, ptr=" + Ptr(&panel) +
                         "]\n  |  PanelMode: [file_panel_mode enum, 0x00000001]   |  "
                         "B_SAVE_PANEL\n  |  HidesWhenDone= False\n"
                         "  |  GetMessenger: [BMessenger object, ptr=LOCAL]\n" +
                         Units(2) + "IsValid= True\n" + Units(2) +
                         "Target: BHandler= saver, BLooper= panel looper\n" + Units(2) +
                         "IsTargetLocal= True\n" + Units(2) + "Team= " + std::to_string(getpid()) +
                         "\n  |  IsShowing= True\n",
                     MaskLocals(Str(out), {&panel}));
    looper->RemoveHandler(&handler);
    looper->Quit();
}

TEST(FilePanelInspectTest, OpenPanelWithoutApplication) {
    // The defaults are an open panel that hides when done. Without an application the messenger
    // has nothing to point to: it is invalid, both its names are NULL and its team is -1.
    BFilePanel panel;
    BString out;
    Inspect_BFilePanel(out, &panel, 1, "Panel: ");
    EXPECT_SAME_TEXT(Units(1) + "Panel: [BFilePanel object, ptr=" + Ptr(&panel) + "]\n" + Units(2) +
                         "PanelMode: [file_panel_mode enum, 0000000000] " + Units(2) +
                         "B_OPEN_PANEL\n" + Units(2) + "HidesWhenDone= True\n" + Units(2) +
                         "GetMessenger: [BMessenger object, ptr=LOCAL]\n" + Units(3) +
                         "IsValid= False\n" + Units(3) + "Target: BHandler= NULL, BLooper= NULL\n" +
                         Units(3) + "IsTargetLocal= False\n" + Units(3) + "Team= -1\n" + Units(2) +
                         "IsShowing= False\n",
                     MaskLocals(Str(out), {&panel}));
}

// ---------------------------------------------------------------------------------------------
// Levels below 0: the header has no indentation and its property lines stand one unit deep,
// while status lines stand at the level + 1, with none. A label that a failure continues is a
// property line.

TEST(StorageInspectLevelTest, FailedChecksBelowLevelZero) {
    // The objects are left as their default constructors make them, so one status serves for the
    // whole table and the rows differ just in how they put it.
    BPath path;
    BNodeInfo nodeInfo;
    BMimeType mimeType;
    BNode node;
    BDirectory directory;
    BEntry entry;
    BFile file;
    BAppFileInfo appFileInfo;
    BVolume volume;
    using Inspector = std::function<void(BString&)>;
    // The first group writes its label as a property, one unit deep, and lets the failure continue
    // that line. The second writes a status line at level + 1, which is 0 or less here and gives
    // no indentation. The levels -2 and -3 show that going further down changes nothing.
    const struct {
        Inspector inspect;
        std::string text;
    } cases[] = {
        // "InitCheck= " is written before the check.
        {[&](BString& o) { Inspect_BPath(o, &path, -1, ""); },
         "[BPath object, ptr=" + Ptr(&path) + "]\n  |  InitCheck= failed, " + kNoInit},
        {[&](BString& o) { Inspect_BNodeInfo(o, &nodeInfo, -1, ""); },
         "[BNodeInfo object, ptr=" + Ptr(&nodeInfo) + "]\n  |  InitCheck= failed, " + kNoInit},
        {[&](BString& o) { Inspect_BMimeType(o, &mimeType, -3, ""); },
         "[BMimeType object, ptr=" + Ptr(&mimeType) + "]\n  |  InitCheck= failed, " + kNoInit},
        // A status line of its own.
        {[&](BString& o) { Inspect_BNode(o, &node, -1, ""); },
         "[BNode object, ptr=" + Ptr(&node) + "]\nInitCheck= " + kNoInit},
        {[&](BString& o) { Inspect_BDirectory(o, &directory, -1, ""); },
         "[BDirectory object, ptr=" + Ptr(&directory) + "]\nInitCheck= " + kNoInit},
        {[&](BString& o) { Inspect_BEntry(o, &entry, -1, ""); },
         "[BEntry object, ptr=" + Ptr(&entry) + "]\nInitCheck= " + kNoInit},
        {[&](BString& o) { Inspect_BVolume(o, &volume, -2, ""); },
         "[BVolume object, ptr=" + Ptr(&volume) + "]\nInitCheck= " + kNoInit},
        {[&](BString& o) { Inspect_BFile(o, &file, -1, ""); },
         "[BFile object, ptr=" + Ptr(&file) + "]\nInitCheck= failed, " + kNoInit},
        {[&](BString& o) { Inspect_BAppFileInfo(o, &appFileInfo, -1, ""); },
         "[BAppFileInfo object, ptr=" + Ptr(&appFileInfo) + "]\nInitCheck= failed, " + kNoInit},
    };
    for (const auto& c : cases) {
        BString out;
        c.inspect(out);
        EXPECT_SAME_TEXT(c.text, Str(out));
    }
}

TEST_F(StatableInspectTest, FailingStatBelowLevelZero) {
    BEntry missing(At("missing").c_str());
    BString out;
    Inspect_BStatable(out, &missing, -2, "");
    // At level -2 the status lines would stand at -1, which has no indentation, while the three
    // booleans are properties and keep one unit. The same dump at level 0 has both at one unit, so
    // the difference shows only down here.
    EXPECT_SAME_TEXT("[BStatable object, ptr=" + Ptr(&missing) + "]\nGetCreationTime: failed, " +
                         kEntryNotFound + "GetModificationTime: failed, " + kEntryNotFound +
                         "GetAccessTime: failed, " + kEntryNotFound + "GetOwner: failed, " +
                         kEntryNotFound + "GetGroup: failed, " + kEntryNotFound +
                         "GetPermissions: failed, " + kEntryNotFound + "GetSize: failed, " +
                         kEntryNotFound +
                         "  |  IsFile= False\n  |  IsDirectory= False\n  |  IsSymLink= False\n",
                     Str(out));
}

TEST_F(StorageInspectTest, PropertiesBelowLevelZeroStandOneUnitDeep) {
    MakeDir("dir");
    MakeFile("dir/data", "0123456789");
    BEntry entry(At("dir/data").c_str());
    BDirectory directory(At("dir").c_str());
    BNode node(At("dir").c_str());
    BFile file(At("dir/data").c_str(), B_READ_ONLY);
    // The position is moved away from the start so that the last dump cannot pass by showing a
    // default of 0. The file dump before it does not move it.
    ASSERT_EQ(file.Seek(4, SEEK_SET), 4);
    BString out;
    // Six dumps are appended to one string at the same level; each must end with a newline for the
    // next header to start on a line of its own.
    Inspect_BEntry(out, &entry, -1, "");
    Inspect_BDirectory(out, &directory, -1, "");
    Inspect_BEntryList(out, &directory, -1, "");
    Inspect_BNode(out, &node, -1, "");
    Inspect_BFile(out, &file, -1, "");
    Inspect_BPositionIO(out, &file, -1, "");
    // The path and the reference are dumped at the level + 1, 0.
    EXPECT_SAME_TEXT("[BEntry object, ptr=" + Ptr(&entry) +
                         "]\n  |  InitCheck= B_OK\n  |  Exists= True\n  |  GetName= data\n"
                         "GetPath: [BPath object, ptr=LOCAL]\n  |  InitCheck= B_OK\n"
                         "  |  Leaf= data\n  |  Path= " +
                         At("dir/data") + "\nGetRef: [entry_ref struct, ptr=LOCAL]\n" +
                         RefLines(At("dir"), "data", 1) +
                         "[BDirectory object, ptr=" + Ptr(&directory) +
                         "]\n  |  InitCheck= B_OK\n  |  CountEntries= 1\n"
                         "  |  IsRootDirectory= False\n[BEntryList object, ptr=" +
                         Ptr(static_cast<BEntryList*>(&directory)) +
                         "]\n  |  CountEntries= 1\n[BNode object, ptr=" + Ptr(&node) +
                         "]\n  |  InitCheck= B_OK\n  |  GetNextAttrName list:\n"
                         "[BFile object, ptr=" +
                         Ptr(&file) +
                         "]\n  |  InitCheck= B_OK\n  |  IsReadable= True\n"
                         "  |  IsWritable= False\n[BPositionIO object, ptr=" +
                         Ptr(static_cast<BPositionIO*>(&file)) + "]\n  |  Position= 4\n",
                     MaskLocals(Str(out), {&entry, &directory, static_cast<BEntryList*>(&directory),
                                           &node, &file, static_cast<BPositionIO*>(&file)}));
}

TEST_F(NodeInspectTest, AttributeNamesBelowLevelZero) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("data");
    BNode node(At("data").c_str());
    ASSERT_EQ(node.WriteAttr("Wisp:title", B_STRING_TYPE, 0, "A", 2), 2);
    BString out;
    Inspect_BNode(out, &node, -1, "");
    // The names stand at two units here, just as they would at level 0: they are counted from the
    // title, which does not go below one unit.
    EXPECT_SAME_TEXT("[BNode object, ptr=" + Ptr(&node) +
                         "]\n  |  InitCheck= B_OK\n  |  GetNextAttrName list:\n"
                         "  |    |  name= Wisp:title\n",
                     Str(out));
}

TEST_F(NodeInfoInspectTest, HintAndTypeBelowLevelZero) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("doc");
    MakeFile("editor", "", 0755);
    BNode node(At("doc").c_str());
    BNodeInfo info(&node);
    entry_ref editor;
    ASSERT_EQ(get_ref_for_path(At("editor").c_str(), &editor), B_OK);
    ASSERT_EQ(info.SetType("text/plain"), B_OK);
    // No preferred application is set, so one row fails among others that succeed. Its label is a
    // property, and the failure keeps that label's unit of indentation.
    ASSERT_EQ(info.SetAppHint(&editor), B_OK);
    BString out;
    Inspect_BNodeInfo(out, &info, -1, "");
    // The reference is dumped at the level + 1, 0: no indentation after the label.
    EXPECT_SAME_TEXT("[BNodeInfo object, ptr=" + Ptr(&info) +
                         "]\n  |  InitCheck= B_OK\n  |  GetAppHint: [entry_ref struct, "
                         "ptr=LOCAL]\n" +
                         RefLines(fDir, "editor", 1) + "  |  GetPreferredApp= failed, " +
                         kEntryNotFound + "  |  GetType= text/plain\n",
                     MaskLocals(Str(out), {&info}));
}

TEST_F(AppFileInfoInspectTest, SupportedTypesBelowLevelZero) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("app", "", 0755);
    BFile file(At("app").c_str(), B_READ_WRITE);
    BAppFileInfo info(&file);
    // Flags and types are set but neither signature nor versions, so that one dump has both kinds
    // of failure: the signature's continues a property one unit deep, while the two versions' are
    // status lines without indentation.
    ASSERT_EQ(info.SetAppFlags(B_EXCLUSIVE_LAUNCH), B_OK);
    BMessage types;
    types.AddString("types", "text/plain");
    ASSERT_EQ(info.SetSupportedTypes(&types), B_OK);
    BString out;
    Inspect_BAppFileInfo(out, &info, -1, "");
    EXPECT_SAME_TEXT("[BAppFileInfo object, ptr=" + Ptr(&info) +
                         "]\n  |  InitCheck= B_OK\n  |  GetAppFlags: (2)B_EXCLUSIVE_LAUNCH\n"
                         "  |  GetSignature= failed, " +
                         kEntryNotFound +
                         "  |  GetSupportedTypes: \n  |    |  Type=text/plain\n"
                         "GetVersionInfo(B_APP_VERSION_KIND): failed, " +
                         kEntryNotFound + "GetVersionInfo(B_SYSTEM_VERSION_KIND): failed, " +
                         kEntryNotFound +
                         "  |  IsUsingAttributes= True\n  |  IsUsingResources= False\n",
                     Str(out));
}

TEST_F(MimeTypeInspectTest, SupportingAppsBelowLevelZero) {
    BMessage types;
    types.AddString("types", "text/x-wisp");
    // Registering the application is enough for it to be found by the type's own search; the type
    // need not know of it.
    ASSERT_EQ(BMimeType("application/x-vnd.wisp-a").SetSupportedTypes(&types), B_OK);
    BMimeType type("text/x-wisp");
    // The description makes the type an installed one. What stays unset shows the two forms again:
    // the hint and the attributes fail without indentation, the long description and the preferred
    // application one unit deep.
    ASSERT_EQ(type.SetShortDescription("Wisp notes"), B_OK);
    BMessage extensions;
    extensions.AddString("extensions", "wsp");
    ASSERT_EQ(type.SetFileExtensions(&extensions), B_OK);
    BString out;
    Inspect_BMimeType(out, &type, -1, "");
    // The message is dumped at the level + 2, 1.
    EXPECT_SAME_TEXT(
        "[BMimeType object, ptr=" + Ptr(&type) + "]\n  |  InitCheck= B_OK\nGetAppHint: failed, " +
            kEntryNotFound + "GetAttrInfo: failed, " + kEntryNotFound +
            "  |  GetFileExtensions: \n  |  B_MESSAGE_TYPE,    (),               [1 of 1], "
            "what=\n" +
            Units(2) + "B_STRING_TYPE,     (extensions),     [1 of 1], size= 4, wsp\n" +
            "  |  GetLongDescription: failed, " + kEntryNotFound +
            "  |  GetShortDescription: Wisp notes\n  |  GetPreferredApp= failed, " +
            kEntryNotFound +
            "  |  GetSupportingApps:\n  |    |  Full support: application/x-vnd.wisp-a\n"
            "  |  IsInstalled= True\n  |  IsValid= True\n  |  IsSupertypeOnly= False\n"
            "  |  Type= text/x-wisp\n",
        Str(out));
}

TEST_F(VolumeInspectTest, VolumeBelowLevelZero) {
    const long device = DeviceNumber(StatOf(fDir).st_dev);
    BVolume volume(device);
    ASSERT_EQ(volume.InitCheck(), B_OK);
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(volume.GetName(name), B_OK);
    BDirectory root;
    ASSERT_EQ(volume.GetRootDirectory(&root), B_OK);
    BEntry rootEntry;
    ASSERT_EQ(root.GetEntry(&rootEntry), B_OK);
    BPath rootPath;
    ASSERT_EQ(rootEntry.GetPath(&rootPath), B_OK);
    // The root directory is dumped at the level + 2, 1.
    ExpectStable(
        [&] {
            // The volume's own rows stand at one unit, as they do at level 0. The root directory
            // differs: its header is at one unit where level 0 has two, and its rows move along
            // with it.
            struct statvfs info;
            EXPECT_EQ(statvfs(fDir.c_str(), &info), 0);
            const std::string in = Units(1);
            return "[BVolume object, ptr=" + Ptr(&volume) + "]\n" + in + "InitCheck= B_OK\n" + in +
                   "Capacity= " +
                   std::to_string(static_cast<long long>(info.f_blocks) * info.f_frsize) + "\n" +
                   in + "FreeBytes= " +
                   std::to_string(static_cast<long long>(info.f_bavail) * info.f_frsize) + "\n" +
                   in + "Device= " + std::to_string(device) + "\n" + in + "GetName= " + name +
                   "\n" + in + "GetRootDirectory:\n" + Units(1) +
                   "[BDirectory object, ptr=LOCAL]\n" + Units(2) + "InitCheck= B_OK\n" + Units(2) +
                   "CountEntries= " + std::to_string(CountDirectory(rootPath.Path())) + "\n" +
                   Units(2) + "IsRootDirectory= True\n" + CapabilityLines(volume, 1);
        },
        [&] {
            BString out;
            Inspect_BVolume(out, &volume, -1, "");
            return MaskLocals(Str(out), {&volume});
        });
}

TEST(FilePanelInspectTest, PanelBelowLevelZero) {
    BFilePanel panel;
    BString out;
    Inspect_BFilePanel(out, &panel, -1, "");
    // The mode and the messenger are dumped at the level + 1, 0.
    EXPECT_SAME_TEXT("[BFilePanel object, ptr=" + Ptr(&panel) +
                         "]\nPanelMode: [file_panel_mode enum, 0000000000] B_OPEN_PANEL\n"
                         "  |  HidesWhenDone= True\n"
                         "GetMessenger: [BMessenger object, ptr=LOCAL]\n  |  IsValid= False\n"
                         "  |  Target: BHandler= NULL, BLooper= NULL\n  |  IsTargetLocal= False\n"
                         "  |  Team= -1\n  |  IsShowing= False\n",
                     MaskLocals(Str(out), {&panel}));
}

// ---------------------------------------------------------------------------------------------
// Object traces

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;

using StorageTraceTest = StorageInspectTest;

TEST_F(StorageTraceTest, EntryNodeAndVolumeTracesCarryTheirDumps) {
    TraceReceiver viewer;
    // The mask is set before the first trace is sent, as it decides what is sent at all: events of
    // component 12 with bit 4 pass, and the sixth call below, with 8, does not.
    viewer.SetMask(12, 4);
    MakeFile("data", "abc");
    BEntry entry(At("data").c_str());
    BNode node(At("data").c_str());
    BVolume volume(DeviceNumber(StatOf(fDir).st_dev));
    BDirectory directory(fDir.c_str());
    BFile file(At("data").c_str(), B_READ_ONLY);
    TraceObject(12, 4, 41, "files.cpp", "Files::Show", &entry, "the entry");
    TraceObject(12, 4, 42, "files.cpp", "Files::Show", &node, "the node");
    TraceObject(12, 4, 43, "files.cpp", "Files::Show", &volume, "the volume");
    TraceObject(12, 4, 44, "files.cpp", "Files::Show", &directory, "");
    TraceObject(12, 4, 45, "files.cpp", "Files::Show", &file, "");
    // Not wanted: the event is not in the mask.
    TraceObject(12, 8, 46, "files.cpp", "Files::Show", &entry, "");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    // Fixed before the loop below, which uses each trace's place as the index into a table of
    // five.
    ASSERT_EQ(traces.size(), 5u);
    EXPECT_EQ(traces[0].description, "the entry");
    EXPECT_EQ(traces[0].record.line, 41u);
    EXPECT_EQ(traces[0].method, "Files::Show");
    // The traces' dumps are the inspectors' at level 0 with the prefix "\n".
    const struct {
        // The rows are in the order of the calls above. Each lists the one address that is known
        // here, the object's own; it stays comparable because a trace shows the object's address
        // and not that of a copy.
        const char* heading;
        std::function<void(BString&)> inspect;
        std::vector<const void*> known;
    } expected[] = {
        {"Inspecting a BEntry:\n",
         [&](BString& o) { Inspect_BEntry(o, &entry, 0, "\n"); },
         {&entry}},
        {"Inspecting a BNode:\n", [&](BString& o) { Inspect_BNode(o, &node, 0, "\n"); }, {&node}},
        {"Inspecting a BVolume:\n",
         [&](BString& o) { Inspect_BVolume(o, &volume, 0, "\n"); },
         {&volume}},
        {"Inspecting a BDirectory:\n",
         [&](BString& o) { Inspect_BDirectory(o, &directory, 0, "\n"); },
         {&directory}},
        {"Inspecting a BFile:\n", [&](BString& o) { Inspect_BFile(o, &file, 0, "\n"); }, {&file}},
    };
    // The volume's free bytes may move between the trace and this dump.
    auto comparable = [&](const std::string& text, size_t i) {
        // Both sides pass through the same masks, so the addresses of locals and the free bytes
        // drop out and the rest has to agree exactly. Texts without a "FreeBytes= " row are not
        // changed by the second one.
        return MaskNumber(MaskLocals(text, expected[i].known), "FreeBytes= ");
    };
    for (size_t i = 0; i < traces.size(); i++) {
        BString dump(expected[i].heading);
        expected[i].inspect(dump);
        EXPECT_SAME_TEXT(comparable(Str(dump), i), comparable(traces[i].details, i));
    }
    // The loop compares two outputs of the same inspector, so this checks one of them against a
    // text written out here. The blank line comes from the heading's newline followed by the
    // prefix "\n".
    const std::string nodeStart = "Inspecting a BNode:\n\n[BNode object, ptr=" + Ptr(&node) + "]\n";
    EXPECT_SAME_TEXT(nodeStart, traces[1].details.substr(0, nodeStart.size()));
}

TEST_F(StorageTraceTest, NullObjectsAreSentWithTheirNullLine) {
    TraceReceiver viewer;
    viewer.SetMask(3, 1);
    // The cast gives each null its class, which picks the overload and with it the heading and the
    // line. The objects are never looked into, so null is enough.
    TraceObject(3, 1, 1, "f", "m", static_cast<BPath*>(nullptr), "");
    TraceObject(3, 1, 2, "f", "m", static_cast<BMimeType*>(nullptr), "");
    TraceObject(3, 1, 3, "f", "m", static_cast<BFilePanel*>(nullptr), "");
    TraceObject(3, 1, 4, "f", "m", static_cast<BStatable*>(nullptr), "");
    TraceObject(3, 1, 5, "f", "m", static_cast<BEntryList*>(nullptr), "");
    TraceObject(3, 1, 6, "f", "m", static_cast<BNodeInfo*>(nullptr), "");
    TraceObject(3, 1, 7, "f", "m", static_cast<BAppFileInfo*>(nullptr), "");
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    // The line follows the heading without a blank line between them: the prefix belongs to the
    // header, and a null object has none.
    const char* const texts[] = {
        "Inspecting a BPath:\nThe BPath was NULL\n",
        "Inspecting a BMimeType:\nThe BMimeType was NULL\n",
        "Inspecting a BFilePanel:\nThe BFilePanel was NULL\n",
        "Inspecting a BStatable:\nThe BStatable was NULL\n",
        "Inspecting a BEntryList:\nThe BEntryList was NULL\n",
        "Inspecting a BNodeInfo:\nThe BNodeInfo was NULL\n",
        "Inspecting a BAppFileInfo:\nThe BAppFileInfo was NULL\n",
    };
    // Checked first, so that a trace that was dropped stops the test here and the loop does not
    // compare the wrong pairs.
    ASSERT_EQ(traces.size(), std::size(texts));
    for (size_t i = 0; i < traces.size(); i++) EXPECT_SAME_TEXT(texts[i], traces[i].details);
}

}  // namespace
