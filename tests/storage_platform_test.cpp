// The storage kit of the platform layer on the real file system: every test works in a
// temporary directory of its own.
#include <AppFileInfo.h>
#include <Application.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <Looper.h>
#include <Messenger.h>
#include <Message.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <String.h>
#include <TypeConstants.h>
#include <Volume.h>
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Handed to nftw(), which stops at a non-zero result, so the first entry that cannot be removed
// ends the walk. remove() takes files, links and empty directories, which means a directory's
// contents have to be gone before it is visited.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A fresh directory (its real path, so that it compares with what the kit resolves) that is
// removed with everything in it at the end.
class StorageTest : public ::testing::Test {
protected:
    // fDir is assigned last: a failed ASSERT returns from here with fDir still empty, and
    // TearDown() reads that as having nothing to remove.
    void SetUp() override {
        // TMPDIR may be set but empty. That counts as unset, since it would otherwise put the
        // directory directly under the root.
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/wisp-storage-XXXXXX";
        // mkdtemp() writes the final name over the six X characters, so it needs the string's own
        // writable buffer and not c_str().
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr) << strerror(errno);
        // With a null second argument realpath() allocates its result, which is freed once it has
        // been copied. Resolving here matters where the temporary directory is reached through a
        // link, because the tests compare whole path strings.
        char* real = realpath(pattern.c_str(), nullptr);
        ASSERT_NE(real, nullptr);
        fDir = real;
        free(real);
    }

    void TearDown() override {
        // SetUp() stopped before it had a directory.
        if (fDir.empty()) return;
        // Give back permissions a test took away, so that everything can be removed.
        chmod(fDir.c_str(), 0700);
        // FTW_DEPTH visits contents before their directory, as removing a directory needs.
        // FTW_PHYS keeps the walk from following links, so a link is removed itself and what it
        // points to outside the directory stays. 16 limits how many directories nftw() holds open
        // at once.
        nftw(fDir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    // Joins text without normalising or checking it: At("link/..") keeps its dots, which the path
    // tests rely on, and nothing along the way is created.
    std::string At(const std::string& name) const { return fDir + "/" + name; }

    // Truncates a file that is already there and needs its directory to exist. A failed ASSERT in
    // a helper like this one ends the helper, not the test that called it, though the test is
    // still recorded as failed.
    void MakeFile(const std::string& name, const std::string& content = "") const {
        FILE* file = fopen(At(name).c_str(), "w");
        ASSERT_NE(file, nullptr) << At(name);
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
    }

    // Makes a single level, so a test that wants "real/sub" has to make "real" first.
    void MakeDir(const std::string& name) const { ASSERT_EQ(mkdir(At(name).c_str(), 0755), 0); }

    // The target is stored as written and need not exist. A relative one is resolved from the
    // directory that holds the link, which is why "real/file" works for a link directly under
    // fDir.
    void MakeLink(const std::string& target, const std::string& name) const {
        ASSERT_EQ(symlink(target.c_str(), At(name).c_str()), 0);
    }

    // Whether the temporary file system keeps user extended attributes.
    bool HasUserAttributes() const {
        // Finds out by trying: sets a one-byte attribute on a scratch file and removes the file
        // again, so that it does not turn up when a test lists the directory. The file is made
        // anew for each call.
        const std::string probe = At(".xattr-probe");
        MakeFile(".xattr-probe");
        const bool supported = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
        unlink(probe.c_str());
        return supported;
    }

    // Absolute, free of links and without a trailing slash, so At() can append "/name". Empty
    // until SetUp() has succeeded.
    std::string fDir;
};

// This has to be a macro because GTEST_SKIP() returns from the function it stands in; inside a
// helper it would leave the helper and the test would run on. The do/while makes it one statement
// that takes a semicolon.
#define SKIP_WITHOUT_USER_ATTRIBUTES()                                                   \
    do {                                                                                 \
        if (!HasUserAttributes()) {                                                      \
            GTEST_SKIP() << "the temporary file system " << fDir                         \
                         << " keeps no user extended attributes";                        \
        }                                                                                \
    } while (0)

// ---------------------------------------------------------------------------------------------
// Stat data

using StatableTest = StorageTest;

// Runs the same checks through the BStatable base class for an open node and for an entry, so both
// ways to reach the stat data have to agree with a plain stat().
TEST_F(StatableTest, AccessorsReportTheNodesStatData) {
    MakeFile("data", "hello");
    ASSERT_EQ(chmod(At("data").c_str(), 0640), 0);
    // The reference is taken after chmod(), which moves the change time, and before the kit
    // touches the file.
    struct stat expected;
    ASSERT_EQ(stat(At("data").c_str(), &expected), 0);

    BNode node(At("data").c_str());
    BEntry entry(At("data").c_str());
    for (const BStatable* statable : {static_cast<const BStatable*>(&node),
                                      static_cast<const BStatable*>(&entry)}) {
        // The out values start at something a correct answer does not give, so an accessor that
        // reports B_OK without writing is noticed. Owner and group start at 1 and not 0, because 0
        // is the right answer when the test runs as the super-user.
        off_t size = -1;
        mode_t permissions = 0;
        uid_t owner = 1;
        gid_t group = 1;
        time_t modified = 0, accessed = 0, created = 0;
        EXPECT_EQ(statable->GetSize(&size), B_OK);
        EXPECT_EQ(size, 5);
        EXPECT_EQ(statable->GetPermissions(&permissions), B_OK);
        EXPECT_EQ(permissions, 0640u);
        EXPECT_EQ(statable->GetOwner(&owner), B_OK);
        EXPECT_EQ(owner, getuid());
        EXPECT_EQ(statable->GetGroup(&group), B_OK);
        // Compared with stat() and not getgid(): a new file can take its group from the directory
        // it is made in.
        EXPECT_EQ(group, expected.st_gid);
        EXPECT_EQ(statable->GetModificationTime(&modified), B_OK);
        EXPECT_EQ(modified, expected.st_mtime);
        EXPECT_EQ(statable->GetAccessTime(&accessed), B_OK);
        EXPECT_EQ(accessed, expected.st_atime);
        EXPECT_EQ(statable->GetCreationTime(&created), B_OK);
        // struct stat has no creation time to compare with, so the value is only bounded: after
        // the epoch, and no later than the last status change, which the chmod() above made.
        EXPECT_GT(created, 0);
        EXPECT_LE(created, expected.st_ctime);
        node_ref ref;
        EXPECT_EQ(statable->GetNodeRef(&ref), B_OK);
        // The node number is the inode number, held as a signed 64-bit value.
        EXPECT_EQ(ref.node, static_cast<int64>(expected.st_ino));
        EXPECT_TRUE(statable->IsFile());
        EXPECT_FALSE(statable->IsDirectory());
        EXPECT_FALSE(statable->IsSymLink());
    }
}

// Changes the file through the kit and reads it back with plain stat(), so a setter that only
// changed something inside the object would fail.
TEST_F(StatableTest, SettersChangeTheNode) {
    MakeFile("data");
    BNode node(At("data").c_str());
    ASSERT_EQ(node.SetPermissions(0600), B_OK);
    // The two times are set one after the other and both are checked at the end, so setting one
    // has to leave the other as it was.
    ASSERT_EQ(node.SetModificationTime(1000000), B_OK);
    ASSERT_EQ(node.SetAccessTime(2000000), B_OK);
    EXPECT_EQ(node.SetCreationTime(5), B_UNSUPPORTED);
    // Giving a file to the user who already owns it needs no privilege, so this works for an
    // ordinary user.
    EXPECT_EQ(node.SetOwner(getuid()), B_OK);

    struct stat st;
    ASSERT_EQ(stat(At("data").c_str(), &st), 0);
    // st_mode also holds the file type. The mask leaves the permission bits together with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_mtime, 1000000);
    EXPECT_EQ(st.st_atime, 2000000);
}

// The three kinds exclude one another: a link to a file answers as a link and not as a file as
// well.
TEST_F(StatableTest, KindsOfEntries) {
    MakeFile("file");
    MakeDir("dir");
    MakeLink("file", "link");
    struct Case {
        const char* name;
        bool file, directory, link;
    };
    const Case cases[] = {
        {"file", true, false, false},
        {"dir", false, true, false},
        {"link", false, false, true},
    };
    for (const Case& c : cases) {
        BEntry entry(At(c.name).c_str());
        EXPECT_EQ(entry.IsFile(), c.file) << c.name;
        EXPECT_EQ(entry.IsDirectory(), c.directory) << c.name;
        EXPECT_EQ(entry.IsSymLink(), c.link) << c.name;
    }
    // A node opened by path follows the link; one opened from the entry is the link itself.
    BNode followed(At("link").c_str());
    EXPECT_TRUE(followed.IsFile());
    // Without the traverse argument the entry stops at the link, and the node opened from it
    // inherits that choice.
    BEntry linkEntry(At("link").c_str());
    BNode itself(&linkEntry);
    ASSERT_EQ(itself.InitCheck(), B_OK);
    EXPECT_TRUE(itself.IsSymLink());
}

// An entry may name something that does not exist as long as its directory does, so InitCheck()
// passes and the failure shows up in the accessors.
TEST_F(StatableTest, EveryAccessorFailsForAMissingNode) {
    BEntry entry(At("missing").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    time_t time = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t permissions = 0;
    off_t size = 0;
    EXPECT_EQ(entry.GetCreationTime(&time), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetModificationTime(&time), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetAccessTime(&time), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetOwner(&owner), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetGroup(&group), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetPermissions(&permissions), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(entry.GetSize(&size), B_ENTRY_NOT_FOUND);
    // The kind queries return a bool and have no room for a status, so false covers both "another
    // kind" and "not there".
    EXPECT_FALSE(entry.IsFile());
    EXPECT_FALSE(entry.IsDirectory());
    EXPECT_FALSE(entry.IsSymLink());

    // An object that was never set reports B_NO_INIT, which callers can tell from a node that is
    // missing.
    BNode unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
    EXPECT_EQ(unset.GetSize(&size), B_NO_INIT);
}

// ---------------------------------------------------------------------------------------------
// Attributes

using NodeAttributeTest = StorageTest;

// Writes two attributes, then looks at them through the typed reads, the attribute info, the raw
// xattr and the listing, and finally removes one to see that these views agree on its absence.
TEST_F(NodeAttributeTest, ValuesTypesAndNamesRoundTrip) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("data");
    BNode node(At("data").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);

    const int32 number = 0x12345678;
    // WriteAttr() and ReadAttr() return a byte count or a negative status in one signed value,
    // hence the cast of the unsigned sizeof.
    EXPECT_EQ(node.WriteAttr("number", B_INT32_TYPE, 0, &number, sizeof(number)),
              static_cast<ssize_t>(sizeof(number)));
    const BString text("some text");
    // The string variants return a status and not a byte count.
    EXPECT_EQ(node.WriteAttrString("META:text", &text), B_OK);

    int32 readNumber = 0;
    EXPECT_EQ(node.ReadAttr("number", B_INT32_TYPE, 0, &readNumber, sizeof(readNumber)),
              static_cast<ssize_t>(sizeof(readNumber)));
    EXPECT_EQ(readNumber, number);
    BString readText;
    EXPECT_EQ(node.ReadAttrString("META:text", &readText), B_OK);
    EXPECT_STREQ(readText.String(), "some text");

    attr_info info;
    ASSERT_EQ(node.GetAttrInfo("number", &info), B_OK);
    EXPECT_EQ(info.type, static_cast<uint32>(B_INT32_TYPE));
    EXPECT_EQ(info.size, 4);
    ASSERT_EQ(node.GetAttrInfo("META:text", &info), B_OK);
    EXPECT_EQ(info.type, static_cast<uint32>(B_STRING_TYPE));
    // "some text" has 9 characters; the tenth byte is the terminating null, which is stored with
    // the string.
    EXPECT_EQ(info.size, 10);

    // The value is the plain xattr that other programs see; its type is not listed.
    char raw[16] = {};
    // Kit names map to xattr names with "user." in front. The stored null byte is among the 10
    // bytes returned, so raw can be compared as a C string.
    EXPECT_EQ(getxattr(At("data").c_str(), "user.META:text", raw, sizeof(raw)), 10);
    EXPECT_STREQ(raw, "some text");

    // A set, because the file system may list attributes in whatever order it likes.
    std::set<std::string> names;
    char name[B_ATTR_NAME_LENGTH];
    ASSERT_EQ(node.RewindAttrs(), B_OK);
    while (node.GetNextAttrName(name) == B_OK) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"META:text", "number"}));
    // Asking again after the end gives the same status and does not start over.
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);

    EXPECT_EQ(node.RemoveAttr("number"), B_OK);
    EXPECT_EQ(node.GetAttrInfo("number", &info), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(node.ReadAttr("number", B_INT32_TYPE, 0, &readNumber, 4), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(node.RemoveAttr("number"), B_ENTRY_NOT_FOUND);
    // The listing has to be rewound to see the change. One name followed by the end shows that
    // removing "number" left nothing listable behind.
    ASSERT_EQ(node.RewindAttrs(), B_OK);
    ASSERT_EQ(node.GetNextAttrName(name), B_OK);
    EXPECT_STREQ(name, "META:text");
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeAttributeTest, OffsetsNamesAndForeignAttributes) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("data");
    BNode node(At("data").c_str());

    // Writing at an offset keeps what is before it and fills a gap with zeros.
    EXPECT_EQ(node.WriteAttr("bytes", B_RAW_TYPE, 0, "abcd", 4), 4);
    // The value is 4 bytes long, so writing 2 bytes at offset 6 leaves bytes 4 and 5 to be filled
    // and makes the length 8.
    EXPECT_EQ(node.WriteAttr("bytes", B_RAW_TYPE, 6, "xy", 2), 2);
    char buffer[16] = {};
    // Asking for more than there is gives what there is: 16 requested, 8 returned.
    ASSERT_EQ(node.ReadAttr("bytes", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 8);
    // The lengths are passed explicitly because the data contains null bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(buffer, 8), std::string("abcd\0\0xy", 8));
    // Starting at offset 2, three bytes are 'c', 'd' and the first zero of the gap.
    EXPECT_EQ(node.ReadAttr("bytes", B_RAW_TYPE, 2, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("cd\0", 3));
    // Reading past the end gives 0 bytes and not an error, as reading a file does.
    EXPECT_EQ(node.ReadAttr("bytes", B_RAW_TYPE, 100, buffer, 3), 0);
    // Writing at offset 0 replaces the value.
    EXPECT_EQ(node.WriteAttr("bytes", B_RAW_TYPE, 0, "z", 1), 1);
    // Down from 8 bytes to 1: a write at offset 0 does not leave the tail of the longer old value.
    attr_info info;
    ASSERT_EQ(node.GetAttrInfo("bytes", &info), B_OK);
    EXPECT_EQ(info.size, 1);

    // After the rename the old name is gone and the new one answers.
    EXPECT_EQ(node.RenameAttr("bytes", "renamed"), B_OK);
    EXPECT_EQ(node.GetAttrInfo("bytes", &info), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(node.GetAttrInfo("renamed", &info), B_OK);
    EXPECT_EQ(info.type, static_cast<uint32>(B_RAW_TYPE));

    // The limit sits between these two lengths: 240 characters are taken, 241 are refused with a
    // status of their own.
    const std::string longest(240, 'n');
    const std::string tooLong(241, 'n');
    EXPECT_EQ(node.WriteAttr(longest.c_str(), B_RAW_TYPE, 0, "1", 1), 1);
    EXPECT_EQ(node.WriteAttr(tooLong.c_str(), B_RAW_TYPE, 0, "1", 1), B_NAME_TOO_LONG);
    // A name with this prefix is turned down although it is well formed. The status differs from
    // the one for an empty or null name, so a caller can tell a reserved name from a bad argument.
    EXPECT_EQ(node.WriteAttr("wisp-type.x", B_RAW_TYPE, 0, "1", 1), B_NOT_ALLOWED);
    EXPECT_EQ(node.WriteAttr("", B_RAW_TYPE, 0, "1", 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr(nullptr, B_RAW_TYPE, 0, "1", 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr("x", B_RAW_TYPE, -1, "1", 1), B_BAD_VALUE);

    // An attribute another program set has no recorded type.
    ASSERT_EQ(setxattr(At("data").c_str(), "user.foreign", "v", 1, 0), 0);
    // The kit still reports such an attribute and falls back to the raw type, with the true size
    // of 1 byte.
    ASSERT_EQ(node.GetAttrInfo("foreign", &info), B_OK);
    EXPECT_EQ(info.type, static_cast<uint32>(B_RAW_TYPE));
    EXPECT_EQ(info.size, 1);
}

// An empty listing ends at once with the same status as the end of a longer one, so a loop over
// names needs no special case.
TEST_F(NodeAttributeTest, NodeWithoutAttributesListsNothing) {
    MakeFile("plain");
    BNode node(At("plain").c_str());
    ASSERT_EQ(node.RewindAttrs(), B_OK);
    char name[B_ATTR_NAME_LENGTH];
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
    // The null buffer is reported even though the listing is already at its end.
    EXPECT_EQ(node.GetNextAttrName(nullptr), B_BAD_VALUE);

    BNode unset;
    EXPECT_EQ(unset.RewindAttrs(), B_NO_INIT);
    EXPECT_EQ(unset.GetNextAttrName(name), B_NO_INIT);
    EXPECT_EQ(unset.WriteAttr("a", B_RAW_TYPE, 0, "1", 1), B_NO_INIT);
}

// Opening a node must not require read access: without it the stat data is still available, and
// the refusal comes at the operation that really needs to read.
TEST_F(NodeAttributeTest, UnreadableNodeStillOpensForItsStat) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    // The super-user bypasses permission checks, so the denials expected below would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the super-user";
    MakeFile("secret", "xyz");
    // The attribute really exists, so the failed read further down is about permission and cannot
    // be confused with a missing name.
    ASSERT_EQ(setxattr(At("secret").c_str(), "user.note", "n", 1, 0), 0);
    // 0200 leaves the owner write permission and takes read permission away.
    ASSERT_EQ(chmod(At("secret").c_str(), 0200), 0);

    BNode node(At("secret").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);
    off_t size = 0;
    EXPECT_EQ(node.GetSize(&size), B_OK);
    EXPECT_EQ(size, 3);
    // Reading an attribute needs read permission on Linux, writing only ownership.
    char value = 0;
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, 0, &value, 1), B_PERMISSION_DENIED);
    // A file opened for reading needs the permission at once, so here InitCheck() itself fails.
    BFile file(At("secret").c_str(), B_READ_ONLY);
    EXPECT_EQ(file.InitCheck(), B_PERMISSION_DENIED);
}

// Two separately opened nodes of one file compete for the lock, then are compared.
TEST_F(NodeAttributeTest, LockIsExclusive) {
    MakeFile("data");
    BNode first(At("data").c_str());
    BNode second(At("data").c_str());
    // Unlocking without holding the lock is a misuse and not a silent success.
    EXPECT_EQ(first.Unlock(), B_BAD_VALUE);
    ASSERT_EQ(first.Lock(), B_OK);
    // Locks are not counted: the holder gets B_BUSY for a second attempt just as the other node
    // does, so one Unlock() is enough to free the file.
    EXPECT_EQ(first.Lock(), B_BUSY);
    EXPECT_EQ(second.Lock(), B_BUSY);
    EXPECT_EQ(first.Unlock(), B_OK);
    EXPECT_EQ(second.Lock(), B_OK);
    EXPECT_EQ(first.Sync(), B_OK);
    // Equality is about the file the nodes refer to and not about the objects or their
    // descriptors.
    EXPECT_TRUE(first == second);
}

// ---------------------------------------------------------------------------------------------
// Entries and refs

using EntryTest = StorageTest;

// Goes through the ways a path can fail. An entry needs its directory to exist, a node needs the
// target as well, so the first row is the one where their statuses differ.
TEST_F(EntryTest, MissingEntriesAndMissingDirectories) {
    MakeFile("file");
    struct Case {
        std::string path;
        status_t entryStatus;
        status_t nodeStatus;
    };
    // "file/below" uses a plain file as a directory, which is told apart from a directory that is
    // missing. The 256-character name is one over the usual limit of 255 for a single path
    // component.
    const Case cases[] = {
        {At("missing"), B_OK, B_ENTRY_NOT_FOUND},
        {At("nodir/missing"), B_ENTRY_NOT_FOUND, B_ENTRY_NOT_FOUND},
        {At("file/below"), B_NOT_A_DIRECTORY, B_NOT_A_DIRECTORY},
        {At(std::string(256, 'x')), B_NAME_TOO_LONG, B_NAME_TOO_LONG},
        {"", B_BAD_VALUE, B_BAD_VALUE},
    };
    for (const Case& c : cases) {
        BEntry entry(c.path.c_str());
        EXPECT_EQ(entry.InitCheck(), c.entryStatus) << c.path;
        // Exists() is false for the valid entry too: a good InitCheck() does not say that anything
        // is there.
        EXPECT_FALSE(entry.Exists()) << c.path;
        BNode node(c.path.c_str());
        EXPECT_EQ(node.InitCheck(), c.nodeStatus) << c.path;
    }

    // A valid entry for something missing still knows its name, path and ref, which is what a
    // caller needs to create it.
    BEntry missing(At("missing").c_str());
    char name[B_FILE_NAME_LENGTH];
    EXPECT_EQ(missing.GetName(name), B_OK);
    EXPECT_STREQ(name, "missing");
    BPath path;
    EXPECT_EQ(missing.GetPath(&path), B_OK);
    EXPECT_STREQ(path.Path(), At("missing").c_str());
    entry_ref ref;
    EXPECT_EQ(missing.GetRef(&ref), B_OK);
    EXPECT_STREQ(ref.name, "missing");
}

// An entry keeps its leaf name itself, but its path and ref come from the directory, so they are
// lost with it while GetName() goes on working.
TEST_F(EntryTest, EntryWhoseDirectoryIsRemovedLosesPathAndRef) {
    MakeDir("gone");
    BEntry entry(At("gone/leaf").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    // Removed with a plain system call, so the entry is not told and has to find out when it is
    // next asked.
    ASSERT_EQ(rmdir(At("gone").c_str()), 0);

    EXPECT_FALSE(entry.Exists());
    char name[B_FILE_NAME_LENGTH];
    EXPECT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "leaf");
    BPath path;
    EXPECT_EQ(entry.GetPath(&path), B_ENTRY_NOT_FOUND);
    entry_ref ref;
    EXPECT_EQ(entry.GetRef(&ref), B_ENTRY_NOT_FOUND);
    BEntry parent;
    EXPECT_EQ(entry.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

// An entry_ref names a file by device, directory node number and leaf name. The test turns one
// back into an entry, a path and an open file, then tries refs that cannot be resolved.
TEST_F(EntryTest, RefsLeadBackToTheirEntries) {
    MakeDir("dir");
    MakeFile("dir/file", "abc");
    BEntry entry(At("dir/file").c_str());
    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    struct stat dirStat;
    ASSERT_EQ(stat(At("dir").c_str(), &dirStat), 0);
    // The number is that of the directory holding the file, not of the file itself.
    EXPECT_EQ(ref.directory, static_cast<int64>(dirStat.st_ino));
    EXPECT_STREQ(ref.name, "file");

    BEntry again(&ref);
    ASSERT_EQ(again.InitCheck(), B_OK);
    EXPECT_TRUE(again == entry);
    BPath path(&ref);
    EXPECT_STREQ(path.Path(), At("dir/file").c_str());
    BFile file(&ref, B_READ_ONLY);
    off_t size = 0;
    EXPECT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 3);

    // The shortcut from a path has to give an equal ref, so refs from both sources can be
    // compared.
    entry_ref viaPath;
    EXPECT_EQ(get_ref_for_path(At("dir/file").c_str(), &viaPath), B_OK);
    EXPECT_TRUE(viaPath == ref);

    // A directory that was moved away is no longer found at its old path.
    ASSERT_EQ(rename(At("dir").c_str(), At("moved").c_str()), 0);
    // A rename within one file system keeps the inode number, so the numbers in the ref still
    // describe an existing directory. What is gone is the place it was known under.
    BEntry stale(&ref);
    EXPECT_EQ(stale.InitCheck(), B_ENTRY_NOT_FOUND);

    // A node number that no directory is expected to have, so the lookup itself has to fail.
    const entry_ref unknown(ref.device, 0x7fffffffffffLL, "x");
    EXPECT_EQ(BEntry(&unknown).InitCheck(), B_ENTRY_NOT_FOUND);
    // A ref without a name, or with a slash in it, is invalid as such: a slash would reach into
    // another directory than the one the ref gives. Both are told apart from a directory that
    // cannot be found.
    const entry_ref nameless(ref.device, ref.directory, nullptr);
    EXPECT_EQ(BEntry(&nameless).InitCheck(), B_BAD_VALUE);
    const entry_ref slashed(ref.device, ref.directory, "a/b");
    EXPECT_EQ(BEntry(&slashed).InitCheck(), B_BAD_VALUE);
}

// The root has no directory that could hold its name. Its ref therefore names "." inside the root
// itself, its own name is reported as "/", and asking for a parent fails.
TEST_F(EntryTest, RootEntry) {
    BEntry root("/");
    ASSERT_EQ(root.InitCheck(), B_OK);
    char name[B_FILE_NAME_LENGTH];
    EXPECT_EQ(root.GetName(name), B_OK);
    EXPECT_STREQ(name, "/");
    entry_ref ref;
    ASSERT_EQ(root.GetRef(&ref), B_OK);
    EXPECT_STREQ(ref.name, ".");
    EXPECT_TRUE(BEntry(&ref) == root);
    BEntry parent;
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

// One entry object is carried through the whole test, as a, c, b, sub/b and sub/renamed, because a
// successful rename or move has to leave it pointing at the new place.
TEST_F(EntryTest, RenameMoveAndRemove) {
    MakeFile("a", "1");
    MakeFile("b", "2");
    MakeDir("sub");
    BEntry entry(At("a").c_str());
    // Without the second argument an existing target is not overwritten. The entry still names "a"
    // afterwards, which the next rename depends on.
    EXPECT_EQ(entry.Rename("b"), B_FILE_EXISTS);
    EXPECT_EQ(entry.Rename("c"), B_OK);
    EXPECT_TRUE(entry == BEntry(At("c").c_str()));
    EXPECT_TRUE(entry.Exists());
    // With true the existing "b" is replaced.
    EXPECT_EQ(entry.Rename("b", true), B_OK);

    BDirectory sub(At("sub").c_str());
    // Without a name the entry keeps its leaf: "b" becomes "sub/b".
    EXPECT_EQ(entry.MoveTo(&sub), B_OK);
    EXPECT_TRUE(entry == BEntry(At("sub/b").c_str()));
    // Moving into the directory it is already in, with a new name, works as a rename.
    EXPECT_EQ(entry.MoveTo(&sub, "renamed"), B_OK);
    EXPECT_TRUE(BEntry(At("sub/renamed").c_str()).Exists());

    EXPECT_EQ(entry.Remove(), B_OK);
    EXPECT_FALSE(entry.Exists());
    // Removing the file does not reset the entry. It goes on naming the place, so a second
    // Remove() reports that nothing is there.
    EXPECT_EQ(entry.InitCheck(), B_OK);
    EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);

    // The moved file was removed above, so this one alone keeps the directory from being empty.
    MakeFile("sub/inside");
    BEntry full(At("sub").c_str());
    EXPECT_EQ(full.Remove(), B_DIRECTORY_NOT_EMPTY);
}

// The flag decides about the last component of a path; the path reported by the entry shows where
// resolving stopped.
TEST_F(EntryTest, SymbolicLinksAreFollowedOnlyWhenAsked) {
    MakeDir("real");
    MakeFile("real/file");
    MakeLink("real/file", "toFile");
    MakeLink("toFile", "chain");
    MakeLink("nothing", "dangling");
    MakeLink("real", "toDir");

    struct Case {
        const char* name;
        bool traverse;
        std::string expected;
    };
    // "chain" leads over "toFile" to "real/file", so traversing has to go on until it reaches
    // something that is not a link. For "dangling" the result names the missing target and is
    // still a valid entry, because the directory of that target exists.
    const Case cases[] = {
        {"chain", false, At("chain")},
        {"chain", true, At("real/file")},
        {"dangling", true, At("nothing")},
        {"toDir", true, At("real")},
        // The directory part is always resolved.
        {"toDir/file", false, At("real/file")},
    };
    for (const Case& c : cases) {
        BEntry entry(At(c.name).c_str(), c.traverse);
        ASSERT_EQ(entry.InitCheck(), B_OK) << c.name;
        BPath path;
        ASSERT_EQ(entry.GetPath(&path), B_OK) << c.name;
        EXPECT_STREQ(path.Path(), c.expected.c_str()) << c.name;
    }
}

// Covers two links that point at each other and one that points at itself, through every kind of
// object that resolves a path.
TEST_F(EntryTest, SymbolicLinkLoopsGiveTheLinkLimit) {
    MakeLink("second", "first");
    MakeLink("first", "second");
    MakeLink("self", "self");

    // Not traversing, the entry stops at the link and never enters the loop.
    BEntry loop(At("first").c_str());
    ASSERT_EQ(loop.InitCheck(), B_OK);
    EXPECT_TRUE(loop.IsSymLink());
    EXPECT_EQ(BEntry(At("first").c_str(), true).InitCheck(), B_LINK_LIMIT);
    EXPECT_EQ(BEntry(At("self").c_str(), true).InitCheck(), B_LINK_LIMIT);
    // Fails without the traverse flag as well, because here the loop is in the directory part.
    EXPECT_EQ(BEntry(At("first/below").c_str()).InitCheck(), B_LINK_LIMIT);
    EXPECT_EQ(BNode(At("first").c_str()).InitCheck(), B_LINK_LIMIT);
    EXPECT_EQ(BFile(At("first").c_str(), B_READ_ONLY).InitCheck(), B_LINK_LIMIT);
    EXPECT_EQ(BDirectory(At("first").c_str()).InitCheck(), B_LINK_LIMIT);
    // The third argument makes the path consult the file system; normalising by text alone would
    // not notice the loop.
    EXPECT_EQ(BPath(At("first/below").c_str(), nullptr, true).InitCheck(), B_LINK_LIMIT);
    // The link itself is a node of its own.
    EXPECT_EQ(BNode(&loop).InitCheck(), B_OK);
}

// ---------------------------------------------------------------------------------------------
// Paths

using PathTest = StorageTest;

// These paths mostly do not exist: the result comes from the text alone, and just the length
// limits and malformed arguments make it fail.
TEST_F(PathTest, NormalisedByText) {
    struct Case {
        const char* dir;
        const char* leaf;
        status_t status;
        const char* path;
        const char* leafName;
    };
    // The table below holds pointers into these strings, so they have to outlive the loop.
    const std::string name255(255, 'n');
    const std::string name256(256, 'n');
    // Four components of 200 with their slashes make 804 characters, and a slash with 219 more
    // makes 1024. Cutting off one character gives the longest path that is accepted, 1023, which
    // with its null byte fills 1024 bytes.
    const std::string long1024 = "/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                                 std::string(200, 'c') + "/" + std::string(200, 'd') + "/" +
                                 std::string(219, 'e');
    const std::string long1023 = long1024.substr(0, 1023);
    const std::string at255 = "/x/" + name255;
    // Going up from the root stays at the root, so "../../.." from "/a/b" ends at "/", whose leaf
    // is an empty string and not null. In the 1023-character row the leaf begins after four times
    // 201 characters and one slash, at index 805.
    const Case cases[] = {
        {"/a/b/../c", nullptr, B_OK, "/a/c", "c"},
        {"/a/./b//c/", nullptr, B_OK, "/a/b/c", "c"},
        {"/a/b", "../../..", B_OK, "/", ""},
        {"/..", nullptr, B_OK, "/", ""},
        {"/", nullptr, B_OK, "/", ""},
        {"/a", "b/c", B_OK, "/a/b/c", "c"},
        {"/does/not/exist", nullptr, B_OK, "/does/not/exist", "exist"},
        {at255.c_str(), nullptr, B_OK, at255.c_str(), name255.c_str()},
        {"/x", name256.c_str(), B_NAME_TOO_LONG, nullptr, nullptr},
        {long1023.c_str(), nullptr, B_OK, long1023.c_str(), long1023.c_str() + 805},
        {long1024.c_str(), nullptr, B_NAME_TOO_LONG, nullptr, nullptr},
        {"/a", "/b", B_BAD_VALUE, nullptr, nullptr},
        {"", nullptr, B_BAD_VALUE, nullptr, nullptr},
        {nullptr, nullptr, B_BAD_VALUE, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A null pointer must not reach std::string, so it is replaced by a word; the directory is
        // cut to keep messages about the long paths readable.
        const std::string label = std::string(c.dir ? c.dir : "NULL").substr(0, 40) + " + " +
                                  (c.leaf ? c.leaf : "NULL");
        BPath path(c.dir, c.leaf);
        EXPECT_EQ(path.InitCheck(), c.status) << label;
        // A path that failed to initialise hands out null for both parts, so callers have to check
        // before using them as strings.
        if (c.path == nullptr) {
            EXPECT_EQ(path.Path(), nullptr) << label;
            EXPECT_EQ(path.Leaf(), nullptr) << label;
        } else {
            EXPECT_STREQ(path.Path(), c.path) << label;
            EXPECT_STREQ(path.Leaf(), c.leafName) << label;
        }
    }
}

TEST_F(PathTest, RelativeAppendParentAndUnset) {
    // The working directory belongs to the whole process. It is restored before the path is
    // checked, so a failing expectation does not leave later tests in a directory about to be
    // deleted.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(fDir.c_str()), 0);
    BPath relative("x/../y");
    const int restored = chdir(cwd);
    ASSERT_EQ(restored, 0);
    // The check runs after leaving the directory: a relative path has to be made absolute when it
    // is constructed, not when it is read.
    EXPECT_STREQ(relative.Path(), At("y").c_str());

    BPath path("/a/b");
    EXPECT_EQ(path.Append("c/../d"), B_OK);
    EXPECT_STREQ(path.Path(), "/a/b/d");
    // A leaf must be relative. This refusal and the one for the overlong name leave the path as it
    // was, which the comparison after them checks.
    EXPECT_EQ(path.Append("/abs"), B_BAD_VALUE);
    EXPECT_EQ(path.Append(std::string(256, 'z').c_str()), B_NAME_TOO_LONG);
    EXPECT_STREQ(path.Path(), "/a/b/d");

    BPath parent;
    EXPECT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.Path(), "/a/b");
    BPath root("/");
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

    // Appending does not initialise an unset path.
    BPath unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
    EXPECT_EQ(unset.Path(), nullptr);
    EXPECT_EQ(unset.Leaf(), nullptr);
    EXPECT_EQ(unset.Append("a"), B_NO_INIT);
    EXPECT_TRUE(BPath("/a/b/../c") == "/a/c");
}

// Contrasts normalising by text with resolving through the file system, using a link to a
// directory one level deeper.
TEST_F(PathTest, NormalizeAsksTheKernel) {
    MakeDir("real");
    MakeDir("real/sub");
    MakeLink("real/sub", "link");
    // By text, ".." removes the link's name; the kernel goes to the link target's parent.
    EXPECT_STREQ(BPath(At("link/..").c_str()).Path(), fDir.c_str());
    // "link" leads to "real/sub", whose parent is "real"; by text the same input gives fDir.
    EXPECT_STREQ(BPath(At("link/..").c_str(), nullptr, true).Path(), At("real").c_str());
    // The last component may be missing. The directory before it is resolved and the new name is
    // appended, which allows for files still to be created; a missing directory, as in the next
    // check, fails.
    EXPECT_STREQ(BPath(At("link/new").c_str(), nullptr, true).Path(), At("real/sub/new").c_str());
    EXPECT_EQ(BPath(At("nodir/new").c_str(), nullptr, true).InitCheck(), B_ENTRY_NOT_FOUND);

    BDirectory dir(At("real").c_str());
    BPath inDir(&dir, "sub");
    EXPECT_STREQ(inDir.Path(), At("real/sub").c_str());
}

// ---------------------------------------------------------------------------------------------
// Files

using FileTest = StorageTest;

// Opens files in each combination of flags the table lists and compares the status, the two
// direction queries and the size right after opening.
TEST_F(FileTest, OpenModes) {
    MakeFile("existing", "content");
    struct Case {
        const char* name;
        uint32 mode;
        status_t status;
        bool readable, writable;
        off_t sizeAfterOpen;
    };
    // The order of rows matters: the one with B_ERASE_FILE empties "existing", so the rows that
    // expect its 7 bytes come first. A size of -1 marks a file that could not be opened.
    const Case cases[] = {
        {"existing", B_READ_ONLY, B_OK, true, false, 7},
        {"existing", B_WRITE_ONLY, B_OK, false, true, 7},
        {"existing", B_READ_WRITE, B_OK, true, true, 7},
        {"existing", B_READ_WRITE | B_ERASE_FILE, B_OK, true, true, 0},
        {"existing", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS, false, false,
         -1},
        {"missing", B_READ_ONLY, B_ENTRY_NOT_FOUND, false, false, -1},
        {"created", B_WRITE_ONLY | B_CREATE_FILE, B_OK, false, true, 0},
        {"fresh", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK, true, true, 0},
        {".", B_READ_ONLY, B_IS_A_DIRECTORY, false, false, -1},
        {"existing", 0x40000000u, B_BAD_VALUE, false, false, -1},
    };
    for (const Case& c : cases) {
        BFile file(At(c.name).c_str(), c.mode);
        EXPECT_EQ(file.InitCheck(), c.status) << c.name << " mode " << c.mode;
        EXPECT_EQ(file.IsReadable(), c.readable) << c.name << " mode " << c.mode;
        EXPECT_EQ(file.IsWritable(), c.writable) << c.name << " mode " << c.mode;
        off_t size = -1;
        // The size is asked for just when the file is open; otherwise it keeps the -1 that the
        // table expects.
        if (c.status == B_OK) {
            EXPECT_EQ(file.GetSize(&size), B_OK);
        }
        EXPECT_EQ(size, c.sizeAfterOpen) << c.name << " mode " << c.mode;
    }
}

// Follows one file through its contents: "hello world", "Jello world", "Jell", and finally
// "Jell!".
TEST_F(FileTest, ReadWriteSeekAndSize) {
    BFile file(At("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.Position(), 11);
    // The file is 11 bytes long, so 5 before the end is position 6, where "world" starts. Seek()
    // returns the new position.
    EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
    EXPECT_EQ(file.ReadAt(0, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "Jello");
    // The position is still 11 from the earlier Read(): ReadAt() and WriteAt() work at their own
    // offset and do not move it.
    EXPECT_EQ(file.Position(), 11);
    EXPECT_EQ(file.SetSize(4), B_OK);
    off_t size = 0;
    EXPECT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(file.ReadAt(-1, buffer, 1), B_BAD_VALUE);
    EXPECT_EQ(file.Seek(-100, SEEK_SET), B_BAD_VALUE);

    // Through the stream interface, as a BPositionIO.
    BPositionIO& stream = file;
    EXPECT_EQ(stream.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "Jell");

    // Opened at the end, so the byte lands at offset 4 without a seek. The other object sees it
    // while both are still open, so nothing may linger in a buffer inside the writer.
    BFile appending(At("data").c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
    EXPECT_EQ(appending.Write("!", 1), 1);
    EXPECT_EQ(file.ReadAt(0, buffer, sizeof(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "Jell!");
}

// A wrong direction is not found out on opening but by the call that needs it.
TEST_F(FileTest, WrongDirectionFails) {
    MakeFile("data", "abc");
    BFile readOnly(At("data").c_str(), B_READ_ONLY);
    EXPECT_EQ(readOnly.Write("x", 1), B_FILE_ERROR);
    // Changing the size counts as writing but gives another status than Write() does.
    EXPECT_EQ(readOnly.SetSize(0), B_PERMISSION_DENIED);
    BFile writeOnly(At("data").c_str(), B_WRITE_ONLY);
    char c;
    EXPECT_EQ(writeOnly.Read(&c, 1), B_FILE_ERROR);
    BFile unset;
    EXPECT_EQ(unset.Read(&c, 1), B_NO_INIT);
    EXPECT_EQ(unset.Position(), B_NO_INIT);
    EXPECT_FALSE(unset.IsReadable());

    // A copy keeps the open mode of its source and can be read by itself. That 'a' is still there
    // also shows that the refused SetSize(0) changed nothing.
    BFile copy(readOnly);
    EXPECT_TRUE(copy.IsReadable());
    EXPECT_FALSE(copy.IsWritable());
    EXPECT_EQ(copy.ReadAt(0, &c, 1), 1);
    EXPECT_EQ(c, 'a');
}

// ---------------------------------------------------------------------------------------------
// Directories

using DirectoryTest = StorageTest;

// The ways of listing a directory share one position inside the object; the test follows how each
// of them moves or resets it.
TEST_F(DirectoryTest, CountsAndIteratesItsEntries) {
    MakeFile("file");
    MakeDir("sub");
    MakeLink("file", "link");
    BDirectory dir(fDir.c_str());
    ASSERT_EQ(dir.InitCheck(), B_OK);
    // Three, because "." and ".." are left out, and a link counts once as an entry of its own.
    EXPECT_EQ(dir.CountEntries(), 3);

    // A directory has no fixed order, so the names are collected in a set.
    std::set<std::string> names;
    BEntry entry;
    while (dir.GetNextEntry(&entry) == B_OK) {
        char name[B_FILE_NAME_LENGTH];
        ASSERT_EQ(entry.GetName(name), B_OK);
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"file", "link", "sub"}));
    EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
    // Reaching the end resets the entry passed in, so it does not go on naming the last file
    // found.
    EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

    ASSERT_EQ(dir.Rewind(), B_OK);
    names.clear();
    entry_ref ref;
    node_ref self;
    ASSERT_EQ(dir.GetNodeRef(&self), B_OK);
    while (dir.GetNextRef(&ref) == B_OK) {
        // A ref carries the numbers of the directory being read, which have to match what the
        // directory says about itself.
        EXPECT_EQ(ref.directory, self.node);
        EXPECT_EQ(ref.device, self.device);
        names.insert(ref.name);
    }
    EXPECT_EQ(names.size(), 3u);

    ASSERT_EQ(dir.Rewind(), B_OK);
    // The size is given in bytes, the result counts records. With room for two, three entries come
    // back as 2, then 1, then 0 for the end, which is not an error here.
    struct dirent records[2];
    EXPECT_EQ(dir.GetNextDirents(records, sizeof(records)), 2);
    EXPECT_EQ(dir.GetNextDirents(records, sizeof(records)), 1);
    EXPECT_EQ(dir.GetNextDirents(records, sizeof(records)), 0);

    // Counting starts the iteration over.
    EXPECT_EQ(dir.CountEntries(), 3);
    EXPECT_EQ(dir.GetNextEntry(&entry), B_OK);

    // A copy iterates on its own.
    BDirectory copy(dir);
    // Counting rewinds the copy, not the original. The original had read one of its three entries,
    // so 2 remain.
    EXPECT_EQ(copy.CountEntries(), 3);
    int32 remaining = 0;
    while (dir.GetNextEntry(&entry) == B_OK) remaining++;
    EXPECT_EQ(remaining, 2);
}

TEST_F(DirectoryTest, EmptyAndRootDirectories) {
    MakeDir("empty");
    BDirectory empty(At("empty").c_str());
    EXPECT_EQ(empty.CountEntries(), 0);
    EXPECT_FALSE(empty.IsRootDirectory());

    BDirectory root("/");
    EXPECT_TRUE(root.IsRootDirectory());
    EXPECT_GT(root.CountEntries(), 0);

    BDirectory unset;
    // A status comes back in place of the count, so a caller has to look at the sign before using
    // the number.
    EXPECT_EQ(unset.CountEntries(), B_NO_INIT);
    EXPECT_FALSE(unset.IsRootDirectory());

    MakeFile("file");
    // Opening something that is not a directory is told apart from something that is not there.
    EXPECT_EQ(BDirectory(At("file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
    EXPECT_EQ(BDirectory(At("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

// Creates a small tree through the kit, then looks the same items up by relative path, absolute
// path, kind and node number.
TEST_F(DirectoryTest, LookupsAndCreation) {
    MakeDir("sub");
    MakeFile("sub/inner");
    BDirectory dir(fDir.c_str());

    BFile created;
    ASSERT_EQ(dir.CreateFile("new", &created), B_OK);
    EXPECT_TRUE(created.IsWritable());
    // With the third argument true an existing file is an error. The file argument may be null
    // when the caller does not want it opened.
    EXPECT_EQ(dir.CreateFile("new", nullptr, true), B_FILE_EXISTS);
    BDirectory made;
    ASSERT_EQ(dir.CreateDirectory("made", &made), B_OK);
    // The new directory is opened in the object passed in, so it can be used at once.
    EXPECT_EQ(made.CountEntries(), 0);
    EXPECT_EQ(dir.CreateDirectory("made", nullptr), B_FILE_EXISTS);
    // Makes the missing directories on the way, where CreateDirectory() above made a single one.
    EXPECT_EQ(create_directory(At("deep/er/est").c_str(), 0755), B_OK);
    EXPECT_TRUE(BEntry(At("deep/er/est").c_str()).IsDirectory());

    struct Case {
        std::string path;
        int32 flags;
        bool contained;
    };
    // Contains() takes relative and absolute paths at any depth below the directory. The flag
    // narrows the kind, so the file "new" does not count as a directory. The directory does not
    // contain itself, nor anything above it.
    const Case cases[] = {
        {"new", B_ANY_NODE, true},
        {"new", B_FILE_NODE, true},
        {"new", B_DIRECTORY_NODE, false},
        {"sub/inner", B_FILE_NODE, true},
        {"missing", B_ANY_NODE, false},
        {At("sub/inner"), B_ANY_NODE, true},
        {At("made"), B_DIRECTORY_NODE, true},
        {fDir, B_ANY_NODE, false},
        {"/", B_ANY_NODE, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dir.Contains(c.path.c_str(), c.flags), c.contained) << c.path;
    }

    BEntry found;
    // The name may lead through subdirectories and starts from the directory object, not from the
    // working directory of the process.
    EXPECT_EQ(dir.FindEntry("sub/inner", &found), B_OK);
    EXPECT_TRUE(found.IsFile());
    EXPECT_EQ(dir.FindEntry("nothing", &found), B_ENTRY_NOT_FOUND);
    struct stat st;
    EXPECT_EQ(dir.GetStatFor("sub", &st), B_OK);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    BDirectory sub(&dir, "sub");
    BEntry self;
    ASSERT_EQ(sub.GetEntry(&self), B_OK);
    EXPECT_TRUE(self == BEntry(At("sub").c_str()));
    // A node_ref has a device and a node number but no name. Opening by it has to find the way
    // back to "sub", whose one entry is "inner".
    node_ref nref;
    ASSERT_EQ(sub.GetNodeRef(&nref), B_OK);
    BDirectory byNode(&nref);
    ASSERT_EQ(byNode.InitCheck(), B_OK);
    EXPECT_EQ(byNode.CountEntries(), 1);
}

// The object still holds the directory open after it is deleted, so the kit has to turn that state
// into a status where an empty listing would be misleading.
TEST_F(DirectoryTest, RemovedWhileOpenGivesAStatus) {
    MakeDir("doomed");
    MakeFile("doomed/a");
    MakeFile("doomed/b");
    BDirectory dir(At("doomed").c_str());
    ASSERT_EQ(dir.CountEntries(), 2);
    BEntry entry;
    // One entry is read first, so that the deletion happens in the middle of an iteration.
    ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);

    // The directory is emptied first because rmdir() refuses one that is not empty.
    ASSERT_EQ(unlink(At("doomed/a").c_str()), 0);
    ASSERT_EQ(unlink(At("doomed/b").c_str()), 0);
    ASSERT_EQ(rmdir(At("doomed").c_str()), 0);

    // A status and not 0: an existing empty directory gives 0, a deleted one does not.
    EXPECT_EQ(dir.CountEntries(), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
    entry_ref ref;
    EXPECT_EQ(dir.GetNextRef(&ref), B_ENTRY_NOT_FOUND);
    BEntry self;
    EXPECT_EQ(dir.GetEntry(&self), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(dir.CreateFile("late", nullptr), B_ENTRY_NOT_FOUND);
}

// One thread counts while another deletes. No particular number can be expected in between, just
// that the result is plausible and that the count settles on the missing status.
TEST_F(DirectoryTest, CountingWhileAnotherThreadEmptiesAndRemovesTheDirectory) {
    MakeDir("busy");
    for (int i = 0; i < 200; i++) MakeFile("busy/f" + std::to_string(i));
    BDirectory dir(At("busy").c_str());
    ASSERT_EQ(dir.InitCheck(), B_OK);

    // Shared between the threads and therefore atomic. It is set after rmdir(), so once it reads
    // true the directory has been dealt with.
    std::atomic<bool> removed(false);
    // The thread uses the locals and the fixture by reference, so it has to be joined before the
    // test returns. Between here and join() the test uses EXPECT and not ASSERT: an early return
    // would destroy a running std::thread, which ends the program.
    std::thread remover([&] {
        for (int i = 0; i < 200; i++) unlink(At("busy/f" + std::to_string(i)).c_str());
        rmdir(At("busy").c_str());
        removed = true;
    });
    // Every count is a number of entries or a status, whatever the other thread is doing.
    int32 count = 0;
    // Counts at least once, then goes on until a status comes back or the other thread is done.
    // Files are only taken away meanwhile, so 200 stays the upper limit.
    do {
        count = dir.CountEntries();
        EXPECT_TRUE(count == B_ENTRY_NOT_FOUND || (count >= 0 && count <= 200)) << count;
    } while (count >= 0 && !removed);
    remover.join();
    // After the join the outcome is certain, also when the loop ended on the flag with a last
    // valid count.
    EXPECT_EQ(dir.CountEntries(), B_ENTRY_NOT_FOUND);
}

// ---------------------------------------------------------------------------------------------
// Volumes

using VolumeTest = StorageTest;

// What a volume reports depends on the machine, so values are checked against each other, against
// the directory or against a probe.
TEST_F(VolumeTest, VolumeOfTheTemporaryDirectory) {
    BDirectory dir(fDir.c_str());
    BVolume volume;
    ASSERT_EQ(dir.GetVolume(&volume), B_OK);
    ASSERT_EQ(volume.InitCheck(), B_OK);
    node_ref nref;
    ASSERT_EQ(dir.GetNodeRef(&nref), B_OK);
    // The directory and its volume have to give the same device number, since this number alone is
    // enough to construct an equal volume.
    EXPECT_EQ(volume.Device(), nref.device);
    EXPECT_TRUE(volume == BVolume(nref.device));

    EXPECT_GT(volume.Capacity(), 0);
    EXPECT_GE(volume.FreeBytes(), 0);
    // Free space can change between two calls, so nothing tighter than this inequality can be
    // asked for.
    EXPECT_LE(volume.FreeBytes(), volume.Capacity());
    EXPECT_GT(volume.BlockSize(), 0);
    char name[B_FILE_NAME_LENGTH] = {};
    EXPECT_EQ(volume.GetName(name), B_OK);
    EXPECT_GT(strlen(name), 0u);
    EXPECT_FALSE(volume.IsReadOnly());
    // Compared with a real attempt to set an attribute, so this test is meaningful with and
    // without attribute support and needs no skip.
    EXPECT_EQ(volume.KnowsAttr(), HasUserAttributes());
    EXPECT_EQ(volume.KnowsMime(), volume.KnowsAttr());
    EXPECT_FALSE(volume.KnowsQuery());

    // The temporary directory may be on a mount of its own, so its volume's root need not be "/".
    // It has to count as a root directory all the same and lead back to the same volume.
    BDirectory root;
    ASSERT_EQ(volume.GetRootDirectory(&root), B_OK);
    EXPECT_TRUE(root.IsRootDirectory());
    BVolume rootVolume;
    ASSERT_EQ(root.GetVolume(&rootVolume), B_OK);
    EXPECT_TRUE(rootVolume == volume);
}

// An invalid volume answers without failing hard: the device reads -1, sizes are negative, calls
// with a status give B_BAD_VALUE, and yes-or-no questions give false.
TEST_F(VolumeTest, UnknownDevicesFail) {
    for (int32 device : {-5, -1, 0x7ffffff0}) {
        BVolume volume(device);
        EXPECT_EQ(volume.InitCheck(), B_BAD_VALUE) << device;
        EXPECT_EQ(volume.Device(), -1);
        EXPECT_LT(volume.Capacity(), 0);
        char name[B_FILE_NAME_LENGTH];
        EXPECT_EQ(volume.GetName(name), B_BAD_VALUE);
        BDirectory root;
        EXPECT_EQ(volume.GetRootDirectory(&root), B_BAD_VALUE);
        EXPECT_FALSE(volume.IsPersistent());
    }
    BVolume unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
}

TEST_F(VolumeTest, MemoryFileSystemIsNotPersistent) {
    struct stat st;
    // /proc is Linux-specific and may not be mounted, for instance in a bare container.
    if (stat("/proc/self", &st) != 0) GTEST_SKIP() << "no /proc";
    BVolume proc;
    ASSERT_EQ(BEntry("/proc/self").GetVolume(&proc), B_OK);
    EXPECT_FALSE(proc.IsPersistent());
    EXPECT_FALSE(proc.IsShared());
}

// ---------------------------------------------------------------------------------------------
// Type information

// The strings of one field of a message, in order.
std::vector<std::string> Strings(const BMessage& message, const char* field) {
    std::vector<std::string> texts;
    const char* text = nullptr;
    // Indices are tried until one fails, so a field that is not there gives an empty list. The
    // pointer belongs to the message; the text is copied into the vector.
    for (int32 i = 0; message.FindString(field, i, &text) == B_OK; i++) texts.push_back(text);
    return texts;
}

// A type registry of the test's own, and a system database only where a test makes one.
class TypeRegistryTest : public StorageTest {
protected:
    // The base class has to run first, since At() builds on the directory it makes. The registry
    // directory is named here but not created, so a test starts with one that does not exist yet.
    void SetUp() override {
        StorageTest::SetUp();
        setenv("WISP_MIME_DIR", At("registry").c_str(), 1);
        setenv("WISP_SYSTEM_MIME_DIR", "", 1);
    }

    // The environment belongs to the whole process. The variables are taken back before the
    // directory goes, so later tests do not inherit a path that no longer exists.
    void TearDown() override {
        unsetenv("WISP_MIME_DIR");
        unsetenv("WISP_SYSTEM_MIME_DIR");
        StorageTest::TearDown();
    }
};

using NodeInfoTest = TypeRegistryTest;

// Reads and writes the type from both sides, through the kit and as a plain extended attribute,
// because other programs use the same one.
TEST_F(NodeInfoTest, TypeIsTheFreedesktopAttribute) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("doc");
    BNode node(At("doc").c_str());
    BNodeInfo info(&node);
    ASSERT_EQ(info.InitCheck(), B_OK);
    char type[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);

    ASSERT_EQ(info.SetType("text/plain"), B_OK);
    char raw[32] = {};
    // The 10 bytes are the text alone: unlike the strings written by WriteAttrString(), this value
    // has no terminating null. raw is zeroed first so that it can still be compared as a string.
    EXPECT_EQ(getxattr(At("doc").c_str(), "user.mime_type", raw, sizeof(raw)), 10);
    EXPECT_STREQ(raw, "text/plain");
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "text/plain");

    // Set by another program of the desktop.
    ASSERT_EQ(setxattr(At("doc").c_str(), "user.mime_type", "image/png", 9, 0), 0);
    // The value set above is 9 bytes without a null, so GetType() has to terminate it itself, and
    // the changed value has to show up without reopening anything.
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "image/png");

    // A text of exactly the buffer length leaves no room for the terminating null.
    EXPECT_EQ(info.SetType(std::string(B_MIME_TYPE_LENGTH, 'a').c_str()), B_BAD_VALUE);
    // Null removes the type. Doing so again when there is nothing left to remove still succeeds.
    EXPECT_EQ(info.SetType(nullptr), B_OK);
    EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(info.SetType(nullptr), B_OK);
}

TEST_F(NodeInfoTest, PreferredAppAndAppHint) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("doc");
    MakeFile("editor");
    BNode node(At("doc").c_str());
    BNodeInfo info(&node);
    char signature[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetPreferredApp(signature), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(info.SetPreferredApp("application/x-vnd.wisp-editor"), B_OK);
    ASSERT_EQ(info.GetPreferredApp(signature), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.wisp-editor");
    // A signature has to be a valid MIME type; the spaces make this one invalid.
    EXPECT_EQ(info.SetPreferredApp("not a type"), B_BAD_VALUE);
    EXPECT_EQ(info.GetPreferredApp(signature, static_cast<app_verb>(1)), B_BAD_VALUE);

    entry_ref hint;
    EXPECT_EQ(info.GetAppHint(&hint), B_ENTRY_NOT_FOUND);
    entry_ref editor;
    // The hint is given as a ref to an existing file, and reading it back has to produce an equal
    // ref.
    ASSERT_EQ(get_ref_for_path(At("editor").c_str(), &editor), B_OK);
    ASSERT_EQ(info.SetAppHint(&editor), B_OK);
    ASSERT_EQ(info.GetAppHint(&hint), B_OK);
    EXPECT_TRUE(hint == editor);
    EXPECT_EQ(info.SetAppHint(nullptr), B_OK);
    EXPECT_EQ(info.GetAppHint(&hint), B_ENTRY_NOT_FOUND);
}

// The object takes over the status of the node it is given, and later calls repeat that status and
// do not fail in a way of their own.
TEST_F(NodeInfoTest, InitCheckFollowsTheNode) {
    BNodeInfo unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
    char type[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(unset.GetType(type), B_NO_INIT);
    // No node at all is a bad argument, while a node that failed to open passes on its own reason.
    EXPECT_EQ(unset.SetTo(nullptr), B_BAD_VALUE);
    BNode missing(At("missing").c_str());
    EXPECT_EQ(unset.SetTo(&missing), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(unset.InitCheck(), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(unset.SetType("text/plain"), B_ENTRY_NOT_FOUND);
}

using AppFileInfoTest = TypeRegistryTest;

// Walks through the stored properties of an application file. A property that was not set gives
// B_ENTRY_NOT_FOUND, so missing and empty stay distinguishable.
TEST_F(AppFileInfoTest, FlagsSignatureTypesAndVersionsRoundTrip) {
    SKIP_WITHOUT_USER_ATTRIBUTES();
    MakeFile("app");
    BFile file(At("app").c_str(), B_READ_WRITE);
    BAppFileInfo info(&file);
    ASSERT_EQ(info.InitCheck(), B_OK);

    // Starts at a value that neither the failed nor the successful call is expected to leave as a
    // result.
    uint32 flags = 99;
    EXPECT_EQ(info.GetAppFlags(&flags), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(info.SetAppFlags(B_MULTIPLE_LAUNCH | B_BACKGROUND_APP), B_OK);
    ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
    // The number is written out, so the test also notices when the value of either constant
    // changes.
    EXPECT_EQ(flags, 0x5u);

    char signature[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetSignature(signature), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(info.SetSignature("no signature"), B_BAD_VALUE);
    // The signature has to be in place before the types are set: it is the name under which the
    // registry files them, as the lookup further down shows.
    ASSERT_EQ(info.SetSignature("application/x-vnd.wisp-app"), B_OK);
    ASSERT_EQ(info.GetSignature(signature), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.wisp-app");

    BMessage types;
    types.AddString("types", "text/plain");
    types.AddString("types", "image");
    ASSERT_EQ(info.SetSupportedTypes(&types), B_OK);
    BMessage read;
    ASSERT_EQ(info.GetSupportedTypes(&read), B_OK);
    EXPECT_EQ(Strings(read, "types"), (std::vector<std::string>{"text/plain", "image"}));
    EXPECT_TRUE(info.IsSupportedType("text/plain"));
    // "image" in the list covers its subtypes here. Supports() below is stricter and wants the
    // exact type, so it refuses the same "image/png".
    EXPECT_TRUE(info.IsSupportedType("image/png"));
    EXPECT_FALSE(info.IsSupportedType("text/html"));
    BMimeType plain("text/plain"), png("image/png");
    EXPECT_TRUE(info.Supports(&plain));
    EXPECT_FALSE(info.Supports(&png));
    // The registry now knows the application's types.
    BMessage registered;
    ASSERT_EQ(BMimeType("application/x-vnd.wisp-app").GetSupportedTypes(&registered), B_OK);
    // The order of the types is kept as well, since the vectors are compared element by element.
    EXPECT_EQ(Strings(registered, "types"), Strings(types, "types"));

    BMessage invalid;
    invalid.AddString("types", "bad type");
    // One invalid type makes the whole list fail.
    EXPECT_EQ(info.SetSupportedTypes(&invalid), B_BAD_VALUE);
    // An empty list is a list: the lookup of its first type fails.
    BMessage none;
    ASSERT_EQ(info.SetSupportedTypes(&none), B_OK);
    // read still holds the two types from before, so an empty result shows that the message was
    // replaced and not added to.
    ASSERT_EQ(info.GetSupportedTypes(&read), B_OK);
    EXPECT_TRUE(Strings(read, "types").empty());

    version_info version = {1, 2, 3, 4, 5, "short", "the long version text"};
    version_info system = {6, 0, 0, 0, 1, "sys", ""};
    version_info got;
    EXPECT_EQ(info.GetVersionInfo(&got, B_APP_VERSION_KIND), B_ENTRY_NOT_FOUND);
    // The two kinds are stored apart: writing the system version second must not disturb the
    // application version compared below.
    ASSERT_EQ(info.SetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
    ASSERT_EQ(info.SetVersionInfo(&system, B_SYSTEM_VERSION_KIND), B_OK);
    ASSERT_EQ(info.GetVersionInfo(&got, B_APP_VERSION_KIND), B_OK);
    // Compares whole structures, including the bytes behind the short strings. That works because
    // the initialiser zeroes the rest of each array, and it requires those bytes to be kept.
    EXPECT_EQ(memcmp(&got, &version, sizeof(got)), 0);
    ASSERT_EQ(info.GetVersionInfo(&got, B_SYSTEM_VERSION_KIND), B_OK);
    EXPECT_EQ(got.major, 6u);
    EXPECT_STREQ(got.short_info, "sys");
    EXPECT_EQ(info.GetVersionInfo(&got, static_cast<version_kind>(7)), B_BAD_VALUE);

    EXPECT_TRUE(info.IsUsingAttributes());
    EXPECT_FALSE(info.IsUsingResources());
    info.SetInfoLocation(B_USE_BOTH_LOCATIONS);
    EXPECT_TRUE(info.IsUsingResources());
}

// Before a file is given the status is B_NO_INIT; after one that failed to open it is that file's
// own status, for later calls too.
TEST_F(AppFileInfoTest, WithoutAFile) {
    BAppFileInfo info;
    EXPECT_EQ(info.InitCheck(), B_NO_INIT);
    uint32 flags = 0;
    EXPECT_EQ(info.GetAppFlags(&flags), B_NO_INIT);
    BFile missing(At("missing").c_str(), B_READ_ONLY);
    EXPECT_EQ(info.SetTo(&missing), B_ENTRY_NOT_FOUND);
    version_info version;
    EXPECT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_ENTRY_NOT_FOUND);
}

using MimeTypeTest = TypeRegistryTest;

TEST_F(MimeTypeTest, TypeTextsAreValidatedAsThePlatformDoes) {
    struct Case {
        std::string type;
        bool valid;
        bool supertypeOnly;
    };
    // With "a/" in front, the two long rows come to one less than B_MIME_TYPE_LENGTH and to
    // exactly that length; the second has no room for the terminating null. The other invalid rows
    // miss a part, have a slash too many, or contain a space, a special character, a control
    // character or a byte outside ASCII.
    const Case cases[] = {
        {"text/plain", true, false},
        {"text", true, true},
        {"application/x-vnd.Be-ELF", true, false},
        {"TEXT/Plain+xml", true, false},
        {"a/" + std::string(B_MIME_TYPE_LENGTH - 3, 'b'), true, false},
        {"a/" + std::string(B_MIME_TYPE_LENGTH - 2, 'b'), false, false},
        {"", false, false},
        {"/plain", false, false},
        {"text/", false, false},
        {"a/b/c", false, false},
        {"text/pl ain", false, false},
        {"text/x;y", false, false},
        {"text/(x)", false, false},
        {"text/x=y", false, false},
        {"text/\xc3\xa9t\xc3\xa9", false, false},
        {"text/\tx", false, false},
    };
    for (const Case& c : cases) {
        BMimeType type(c.type.c_str());
        const std::string label = c.type.substr(0, 40);
        // The static check, the status of an object and its own IsValid() have to agree on every
        // row.
        EXPECT_EQ(BMimeType::IsValid(c.type.c_str()), c.valid) << label;
        EXPECT_EQ(type.InitCheck(), c.valid ? B_OK : B_BAD_VALUE) << label;
        EXPECT_EQ(type.IsValid(), c.valid) << label;
        EXPECT_EQ(type.IsSupertypeOnly(), c.supertypeOnly) << label;
        if (c.valid) {
            EXPECT_STREQ(type.Type(), c.type.c_str()) << label;
        } else {
            // An invalid text is not kept: the object has no type at all.
            EXPECT_EQ(type.Type(), nullptr) << label;
        }
    }
    EXPECT_FALSE(BMimeType::IsValid(nullptr));
    EXPECT_EQ(BMimeType().InitCheck(), B_NO_INIT);
    EXPECT_EQ(BMimeType().Type(), nullptr);
}

TEST_F(MimeTypeTest, SupertypesAndComparison) {
    BMimeType plain("Text/Plain");
    BMimeType super;
    ASSERT_EQ(plain.GetSupertype(&super), B_OK);
    // The supertype keeps the spelling it was given, although comparisons ignore case.
    EXPECT_STREQ(super.Type(), "Text");
    // The object is passed as its own output here. A supertype has nothing above it, so the call
    // fails.
    EXPECT_EQ(super.GetSupertype(&super), B_BAD_VALUE);
    EXPECT_TRUE(plain == "text/plain");
    EXPECT_TRUE(plain == BMimeType("TEXT/PLAIN"));
    BMimeType text("text"), html("text/html"), image("image/png");
    // A supertype contains its subtypes and a type contains itself, but it does not work upwards:
    // "text/html" does not contain "text".
    EXPECT_TRUE(text.Contains(&plain));
    EXPECT_TRUE(plain.Contains(&plain));
    EXPECT_FALSE(plain.Contains(&html));
    EXPECT_FALSE(text.Contains(&image));
    EXPECT_FALSE(html.Contains(&text));
}

// Follows one type from not installed, through setting its properties, to deletion, and checks
// what the registry lists on the way.
TEST_F(MimeTypeTest, RegistryRoundTrip) {
    BMimeType type("application/x-wisp-test");
    char text[B_MIME_TYPE_LENGTH];
    EXPECT_FALSE(type.IsInstalled());
    EXPECT_EQ(type.GetShortDescription(text), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(type.Delete(), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(type.Install(), B_OK);
    EXPECT_TRUE(type.IsInstalled());
    // Installing a subtype brings its supertype along, and the lookup ignores case.
    EXPECT_TRUE(BMimeType("application").IsInstalled());
    EXPECT_TRUE(BMimeType("Application/X-Wisp-Test").IsInstalled());
    EXPECT_EQ(type.Install(), B_FILE_EXISTS);
    // The type is installed now but has no description; the status is the same as for a type that
    // does not exist.
    EXPECT_EQ(type.GetShortDescription(text), B_ENTRY_NOT_FOUND);

    ASSERT_EQ(type.SetShortDescription("Wisp test"), B_OK);
    ASSERT_EQ(type.SetLongDescription("A type made by the storage test"), B_OK);
    ASSERT_EQ(type.SetPreferredApp("application/x-vnd.wisp-viewer"), B_OK);
    // The refused text must not replace the valid one set above, which is read back further down.
    EXPECT_EQ(type.SetLongDescription(std::string(B_MIME_TYPE_LENGTH, 'x').c_str()), B_BAD_VALUE);
    BMessage extensions;
    extensions.AddString("extensions", "wsp");
    extensions.AddString("extensions", "wisp");
    ASSERT_EQ(type.SetFileExtensions(&extensions), B_OK);
    BMessage attributes;
    // A type describes its attributes in parallel fields: the first name belongs to the first
    // type, and so on.
    attributes.AddString("attr:name", "Wisp:level");
    attributes.AddInt32("attr:type", B_INT32_TYPE);
    ASSERT_EQ(type.SetAttrInfo(&attributes), B_OK);
    MakeFile("viewer");
    entry_ref viewer;
    ASSERT_EQ(get_ref_for_path(At("viewer").c_str(), &viewer), B_OK);
    ASSERT_EQ(type.SetAppHint(&viewer), B_OK);

    // Read back through another object, as another program would.
    BMimeType again("application/x-wisp-test");
    ASSERT_EQ(again.GetShortDescription(text), B_OK);
    EXPECT_STREQ(text, "Wisp test");
    ASSERT_EQ(again.GetLongDescription(text), B_OK);
    EXPECT_STREQ(text, "A type made by the storage test");
    ASSERT_EQ(again.GetPreferredApp(text), B_OK);
    EXPECT_STREQ(text, "application/x-vnd.wisp-viewer");
    BMessage read;
    ASSERT_EQ(again.GetFileExtensions(&read), B_OK);
    EXPECT_EQ(Strings(read, "extensions"), (std::vector<std::string>{"wsp", "wisp"}));
    ASSERT_EQ(again.GetAttrInfo(&read), B_OK);
    EXPECT_EQ(Strings(read, "attr:name"), (std::vector<std::string>{"Wisp:level"}));
    entry_ref hint;
    ASSERT_EQ(again.GetAppHint(&hint), B_OK);
    EXPECT_TRUE(hint == viewer);

    BMessage installed;
    ASSERT_EQ(BMimeType::GetInstalledTypes(&installed), B_OK);
    // The list can be compared completely because the registry is private to this test.
    EXPECT_EQ(Strings(installed, "types"),
              (std::vector<std::string>{"application", "application/x-wisp-test"}));
    ASSERT_EQ(BMimeType::GetInstalledSupertypes(&installed), B_OK);
    EXPECT_EQ(Strings(installed, "super_types"), (std::vector<std::string>{"application"}));

    // Removing a value, then the type.
    ASSERT_EQ(type.SetShortDescription(nullptr), B_OK);
    // Read through the other object, so a change made through one must not be hidden by something
    // the other remembered.
    EXPECT_EQ(again.GetShortDescription(text), B_ENTRY_NOT_FOUND);
    // A supertype cannot go while it has subtypes. Once the subtype is deleted, the same call
    // succeeds.
    EXPECT_EQ(BMimeType("application").Delete(), B_DIRECTORY_NOT_EMPTY);
    ASSERT_EQ(type.Delete(), B_OK);
    EXPECT_FALSE(again.IsInstalled());
    EXPECT_EQ(again.GetLongDescription(text), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(BMimeType("application").Delete(), B_OK);
    ASSERT_EQ(BMimeType::GetInstalledTypes(&installed), B_OK);
    EXPECT_TRUE(Strings(installed, "types").empty());

    // A setter installs the type it names.
    BMimeType fresh("text/x-wisp-fresh");
    ASSERT_EQ(fresh.SetShortDescription("fresh"), B_OK);
    EXPECT_TRUE(fresh.IsInstalled());
    EXPECT_EQ(BMimeType("bad type").Install(), B_BAD_VALUE);
}

// "text/.." is valid as a type but awkward as a file name: taken literally, ".." below the
// registry's "text" would be the registry itself. The type still has to work like others.
TEST_F(MimeTypeTest, DotNamesStayInsideTheRegistry) {
    BMimeType dots("text/..");
    ASSERT_EQ(dots.InitCheck(), B_OK);
    ASSERT_EQ(dots.SetShortDescription("two dots"), B_OK);
    char text[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(BMimeType("text/..").GetShortDescription(text), B_OK);
    EXPECT_STREQ(text, "two dots");
    EXPECT_FALSE(BMimeType("text/plain").IsInstalled());
    BMessage types;
    ASSERT_EQ(BMimeType::GetInstalledTypes("text", &types), B_OK);
    // The listing gives the name back in its original form, and as the only type below "text".
    EXPECT_EQ(Strings(types, "types"), (std::vector<std::string>{"text/.."}));
    // Nothing was written outside the registry.
    EXPECT_FALSE(BEntry(At("@super").c_str()).Exists());
    EXPECT_FALSE(BEntry(At("registry/@super").c_str()).Exists());
}

// Four applications claim types at two levels. The answer lists first those that name the exact
// type and then those that name just the supertype, with a count for each group.
TEST_F(MimeTypeTest, SupportingAppsListExactTypeThenSupertype) {
    const struct {
        const char* application;
        std::vector<const char*> types;
    } apps[] = {
        {"application/x-vnd.a-editor", {"text/plain"}},
        {"application/x-vnd.b-both", {"text", "text/plain"}},
        {"application/x-vnd.c-any-text", {"text"}},
        {"application/x-vnd.d-images", {"image/png"}},
    };
    for (const auto& app : apps) {
        BMessage types;
        for (const char* type : app.types) types.AddString("types", type);
        // Registering through the type alone is enough here; there are no application files behind
        // these signatures.
        ASSERT_EQ(BMimeType(app.application).SetSupportedTypes(&types), B_OK);
    }

    struct Case {
        const char* type;
        int32 sub, super;
        std::vector<std::string> applications;
    };
    // For "text/plain", a-editor and b-both match exactly, giving 2, and c-any-text is added
    // through "text", giving 1. b-both names both but is listed once. Asked for "text" itself, its
    // two applications count as exact matches. No match at all is a success with zeros.
    const Case cases[] = {
        {"text/plain", 2, 1,
         {"application/x-vnd.a-editor", "application/x-vnd.b-both",
          "application/x-vnd.c-any-text"}},
        {"text/html", 0, 2, {"application/x-vnd.b-both", "application/x-vnd.c-any-text"}},
        {"text", 2, 0, {"application/x-vnd.b-both", "application/x-vnd.c-any-text"}},
        {"audio/ogg", 0, 0, {}},
    };
    for (const Case& c : cases) {
        BMessage signatures;
        // A reused message has to be cleared, or old fields would mix with the answer.
        signatures.AddString("stale", "left over");
        ASSERT_EQ(BMimeType(c.type).GetSupportingApps(&signatures), B_OK) << c.type;
        int32 sub = -1, super = -1;
        EXPECT_EQ(signatures.FindInt32("be:sub", &sub), B_OK);
        EXPECT_EQ(signatures.FindInt32("be:super", &super), B_OK);
        EXPECT_EQ(sub, c.sub) << c.type;
        EXPECT_EQ(super, c.super) << c.type;
        EXPECT_EQ(Strings(signatures, "applications"), c.applications) << c.type;
        EXPECT_TRUE(Strings(signatures, "stale").empty());
    }
    BMessage signatures;
    EXPECT_EQ(BMimeType().GetSupportingApps(&signatures), B_NO_INIT);
}

TEST_F(MimeTypeTest, SystemDatabaseSuppliesDescriptionAndExtensions) {
    MakeDir("system");
    MakeDir("system/text");
    // The sample mixes what should be used with what should be passed over: a comment in another
    // language, an escaped ampersand, and patterns that are not plain file extensions.
    MakeFile("system/text/x-wisp.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" "
             "type=\"text/x-wisp\">\n"
             "  <comment xml:lang=\"de\">Wisp-Dokument</comment>\n"
             "  <comment>Wisp document &amp; notes</comment>\n"
             "  <glob pattern=\"*.wsp\"/>\n"
             "  <glob pattern=\"*.[wW]\"/>\n"
             "  <glob pattern=\"*.wisp\" weight=\"80\"/>\n"
             "  <glob pattern=\"README\"/>\n"
             "</mime-type>\n");
    setenv("WISP_SYSTEM_MIME_DIR", At("system").c_str(), 1);

    BMimeType type("text/x-wisp");
    // Being described in the system database does not make a type installed.
    EXPECT_FALSE(type.IsInstalled());
    char text[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(type.GetShortDescription(text), B_OK);
    // The comment without a language is chosen although the German one comes first, and the XML
    // entity is decoded.
    EXPECT_STREQ(text, "Wisp document & notes");
    BMessage extensions;
    ASSERT_EQ(type.GetFileExtensions(&extensions), B_OK);
    // "*.wsp" and "*.wisp" yield extensions. "*.[wW]" has a character class and "README" no
    // leading "*.", so neither can be written as an extension. The order is that of the file; the
    // weight does not change it.
    EXPECT_EQ(Strings(extensions, "extensions"), (std::vector<std::string>{"wsp", "wisp"}));
    EXPECT_EQ(type.GetLongDescription(text), B_ENTRY_NOT_FOUND);

    // The user's own value wins.
    ASSERT_EQ(type.SetShortDescription("mine"), B_OK);
    ASSERT_EQ(type.GetShortDescription(text), B_OK);
    EXPECT_STREQ(text, "mine");

    setenv("WISP_SYSTEM_MIME_DIR", "", 1);
    // Setting a description of the user's own did not copy the extensions into the registry: once
    // the variable no longer names the database, they are gone.
    EXPECT_EQ(type.GetFileExtensions(&extensions), B_ENTRY_NOT_FOUND);
}

// ---------------------------------------------------------------------------------------------
// File panels

class CountingPanel : public BFilePanel {
public:
    using BFilePanel::BFilePanel;
    // Counts the calls of this hook, so a test can see how often the panel reports being hidden.
    void WasHidden() override { hidden++; }
    int hidden = 0;
};

using FilePanelTest = StorageTest;

TEST_F(FilePanelTest, ModeVisibilityAndDirectory) {
    MakeDir("docs");
    entry_ref docs;
    ASSERT_EQ(get_ref_for_path(At("docs").c_str(), &docs), B_OK);
    // Starts from values that differ from the defaults checked at the end of the test: a save
    // panel that stays open when done.
    CountingPanel panel(B_SAVE_PANEL, nullptr, &docs, 0, false, nullptr, nullptr, false, false);
    EXPECT_EQ(panel.PanelMode(), B_SAVE_PANEL);
    EXPECT_FALSE(panel.HidesWhenDone());
    EXPECT_FALSE(panel.IsShowing());
    entry_ref directory;
    panel.GetPanelDirectory(&directory);
    EXPECT_TRUE(directory == docs);

    panel.Show();
    EXPECT_TRUE(panel.IsShowing());
    panel.Hide();
    panel.Hide();
    EXPECT_FALSE(panel.IsShowing());
    // The second Hide() finds the panel hidden already and must not report it again.
    EXPECT_EQ(panel.hidden, 1);
    panel.SetHideWhenDone(true);
    EXPECT_TRUE(panel.HidesWhenDone());

    // Only directories that exist are taken.
    MakeFile("plain");
    // SetPanelDirectory() returns no status here, so that the directory stays the same is the way
    // to see that a path was refused.
    panel.SetPanelDirectory(At("plain").c_str());
    panel.SetPanelDirectory(At("missing").c_str());
    panel.GetPanelDirectory(&directory);
    EXPECT_TRUE(directory == docs);
    panel.SetPanelDirectory(fDir.c_str());
    panel.GetPanelDirectory(&directory);
    // Compared as entries, which asks whether both name the same directory however each was
    // written.
    EXPECT_TRUE(BEntry(&directory) == BEntry(fDir.c_str()));

    entry_ref selected;
    EXPECT_EQ(panel.GetNextSelectedRef(&selected), B_ENTRY_NOT_FOUND);

    BFilePanel open;
    EXPECT_EQ(open.PanelMode(), B_OPEN_PANEL);
    EXPECT_TRUE(open.HidesWhenDone());
}

TEST_F(FilePanelTest, MessagesGoToTheTargetOrTheApplication) {
    // Created with new because Quit() at the end deletes the looper; it must be neither on the
    // stack nor deleted again.
    BLooper* looper = new BLooper("panel target");
    BMessenger target(looper);
    ASSERT_TRUE(target.IsValid());

    BFilePanel toTarget(B_OPEN_PANEL, &target);
    EXPECT_TRUE(toTarget.Messenger() == target);

    // Without a target: be_app_messenger as it is when asked, none before the application.
    BFilePanel toApplication;
    EXPECT_FALSE(toApplication.Messenger().IsValid());
    {
        // The application exists just inside this block, so the panel made before it is asked once
        // without and twice with one.
        BApplication app("application/x-vnd.wisp-panel-test");
        ASSERT_EQ(app.InitCheck(), B_OK);
        EXPECT_TRUE(toApplication.Messenger().IsValid());
        EXPECT_TRUE(toApplication.Messenger() == be_app_messenger);
    }

    // A target given later takes the place of the application.
    toApplication.SetTarget(target);
    EXPECT_TRUE(toApplication.Messenger() == target);
    toTarget.SetTarget(BMessenger());
    EXPECT_FALSE(toTarget.Messenger().IsValid());
    looper->Quit();
}

// ---------------------------------------------------------------------------------------------
// Memory streams

TEST(MemoryStreamTest, MallocIOGrowsAndFillsGaps) {
    BMallocIO io;
    // A small block size makes the 6 bytes written below cross a block boundary. BufferLength()
    // still has to report the 6 bytes of data and not the size rounded up to blocks.
    io.SetBlockSize(4);
    EXPECT_EQ(io.Write("abc", 3), 3);
    // From position 3, two further is 5, beyond the 3 bytes so far. Seeking alone is allowed; the
    // write at 5 then sets the length to 6 and zeroes bytes 3 and 4.
    EXPECT_EQ(io.Seek(2, SEEK_CUR), 5);
    EXPECT_EQ(io.Write("z", 1), 1);
    ASSERT_EQ(io.BufferLength(), 6u);
    EXPECT_EQ(std::string(static_cast<const char*>(io.Buffer()), 6), std::string("abc\0\0z", 6));
    char buffer[8] = {};
    // Five of the 6 bytes lie at or after offset 1. At offset 6, the end, the result is 0 and not
    // an error.
    EXPECT_EQ(io.ReadAt(1, buffer, sizeof(buffer)), 5);
    EXPECT_EQ(io.ReadAt(6, buffer, 1), 0);
    EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
    off_t size = 0;
    EXPECT_EQ(io.GetSize(&size), B_OK);
    EXPECT_EQ(size, 6);
    // The position is where the last Write() left it; ReadAt() and the failed Seek() did not move
    // it.
    EXPECT_EQ(io.Position(), 6);
    EXPECT_EQ(io.SetSize(2), B_OK);
    EXPECT_EQ(io.BufferLength(), 2u);
}

// The memory belongs to the caller and has a fixed size, so writes are cut short at the end and
// the stream does not grow.
TEST(MemoryStreamTest, MemoryIOStaysInsideItsBuffer) {
    char storage[4] = {'1', '2', '3', '4'};
    BMemoryIO io(storage, sizeof(storage));
    EXPECT_EQ(io.Seek(2, SEEK_SET), 2);
    // From position 2 of 4 there is room for 2 of the 6 bytes. The caller has to look at the count
    // to notice the short write, and at the end of the buffer it is 0.
    EXPECT_EQ(io.Write("abcdef", 6), 2);
    EXPECT_EQ(std::string(storage, 4), "12ab");
    EXPECT_EQ(io.Write("x", 1), 0);
    EXPECT_EQ(io.SetSize(8), B_BAD_VALUE);
    // Shrinking changes the size the stream reports.
    EXPECT_EQ(io.SetSize(1), B_OK);
    off_t size = 0;
    EXPECT_EQ(io.GetSize(&size), B_OK);
    EXPECT_EQ(size, 1);

    const char constant[] = "const";
    // The pointer to const selects the constructor for read-only memory. The length 5 leaves out
    // the terminating null, so the comparison below relies on buffer being zeroed.
    BMemoryIO readOnly(static_cast<const void*>(constant), 5);
    EXPECT_EQ(readOnly.Write("x", 1), B_NOT_ALLOWED);
    char buffer[8] = {};
    // All 5 bytes are read, so the refused write before did not advance the position.
    EXPECT_EQ(readOnly.Read(buffer, sizeof(buffer)), 5);
    EXPECT_EQ(readOnly.Position(), 5);
    EXPECT_STREQ(buffer, "const");
}

}  // namespace
