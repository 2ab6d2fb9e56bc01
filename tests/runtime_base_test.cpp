// Where the user's names live: the private runtime directory when the user has one (so that no
// other user can take a name first), /tmp and /dev/shm otherwise; and what a refused name is
// reported with.
#include <OS.h>
#include <WispNamespace.h>
#include <WispPorts.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool Exists(const std::string& path) {
    struct stat status;
    // The link itself is looked at, so a dangling symbolic link still counts as present; a lookup
    // that fails for whatever reason reads as absent.
    return lstat(path.c_str(), &status) == 0;
}

// With effective uid 1000 and a namespace "x" this gives wisp-1000-x, the start that the
// directory, the area file and the ring file have in common.
std::string Stem() { return "wisp-" + std::to_string(geteuid()) + "-" + wisp_namespace(); }

// Sets XDG_RUNTIME_DIR for the length of a test and removes what it made there.
class RuntimeBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into the pattern, so it has to be a writable array. fBase
        // is set after that succeeds and stays empty otherwise, which TearDown checks.
        char pattern[] = "/tmp/wisp-xdg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fBase = pattern;
        ASSERT_EQ(chmod(fBase.c_str(), 0700), 0);
    }
    void TearDown() override {
        if (!fBase.empty()) {
            // The test bodies have cleared the variable by now, so it names this base again for
            // the removal call, and is cleared afterwards so that the next test in the process
            // starts without it.
            setenv("XDG_RUNTIME_DIR", fBase.c_str(), 1);
            remove_runtime_directory();
            unsetenv("XDG_RUNTIME_DIR");
            std::string command = "rm -rf '" + fBase + "'";
            EXPECT_EQ(system(command.c_str()), 0);
        }
    }

    std::string fBase;
};

TEST_F(RuntimeBaseTest, PrivateDirectoryHoldsTheAreaTheRingAndTheSocket) {
    setenv("XDG_RUNTIME_DIR", fBase.c_str(), 1);
    const char* directory = wisp_runtime_directory();
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(std::string(directory), fBase + "/" + Stem());

    void* address = nullptr;
    area_id area = create_area("private area", &address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK,
                               B_READ_AREA | B_WRITE_AREA);
    ASSERT_GE(area, 0);
    static_cast<char*>(address)[0] = 'x';
    // The space in the area's name becomes %20 in the file name. The area and the ring lie beside
    // the runtime directory, told apart by ':' and '#', while the port's own entry lies inside it.
    std::string areaFile = fBase + "/" + Stem() + ":private%20area";
    EXPECT_TRUE(Exists(areaFile));
    EXPECT_FALSE(Exists("/dev/shm/" + Stem() + ":private%20area"));
    EXPECT_GE(find_area("private area"), 0);

    port_id port = create_port(10, "private port");
    ASSERT_GT(port, 0);
    wisp_port_stats stats = {};
    ASSERT_EQ(wisp_get_port_stats(port, &stats), B_OK);
    EXPECT_TRUE(stats.has_ring);
    std::string ring = fBase + "/" + Stem() + "#port-" + std::to_string(port);
    EXPECT_TRUE(Exists(ring));
    EXPECT_TRUE(Exists(std::string(directory) + "/port-" + std::to_string(port)));
    EXPECT_EQ(write_port_etc(port, 7, "abc", 3, B_TIMEOUT, 1), B_OK);
    char buffer[8];
    int32 code = 0;
    EXPECT_EQ(read_port_etc(port, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 1000000), 3);
    EXPECT_EQ(code, 7);

    EXPECT_EQ(delete_port(port), B_OK);
    EXPECT_FALSE(Exists(ring));
    EXPECT_EQ(delete_area(area), B_OK);
    // The name goes by a call of its own after delete_area, and the file is checked after both;
    // the ring's file must be gone as soon as delete_port has returned.
    EXPECT_EQ(remove_area_name("private area"), B_OK);
    EXPECT_FALSE(Exists(areaFile));
    unsetenv("XDG_RUNTIME_DIR");
}

// A variable that names no private directory of the user is not followed: the public places
// are used, as without one.
TEST_F(RuntimeBaseTest, DirectoryThatIsNotPrivatelyOursIsNotUsed) {
    std::string link = fBase + "-link";
    ASSERT_EQ(symlink(fBase.c_str(), link.c_str()), 0);
    struct Case {
        const char* what;
        std::string value;
        mode_t mode;
    };
    // The first row fails by its mode alone; the others keep 0700, so that their value is what
    // gets them refused.
    const Case cases[] = {
        {"open to others", fBase, 0755},
        {"a symbolic link to a private directory", link, 0700},
        {"a relative path", "tmp", 0700},
        {"missing", fBase + "/missing", 0700},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_EQ(chmod(fBase.c_str(), test.mode), 0);
        setenv("XDG_RUNTIME_DIR", test.value.c_str(), 1);
        const char* directory = wisp_runtime_directory();
        ASSERT_NE(directory, nullptr);
        EXPECT_EQ(std::string(directory), "/tmp/" + Stem());
    }
    unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(chmod(fBase.c_str(), 0700), 0);
    unlink(link.c_str());
}

// A refused name is reported with its path, kind, owner and mode, and what to do.
TEST(RefusalTest, NamesThePathItsOwnerAndModeAndWhatToDo) {
    char text[1024];
    // Nothing of that name exists yet, so there is no refusal to describe.
    EXPECT_EQ(wisp_describe_refusal("refused area", text, sizeof(text)), B_ENTRY_NOT_FOUND);

    char objectName[256];
    ASSERT_EQ(wisp_area_object_name("refused area", objectName, sizeof(objectName)), B_OK);
    int fd = shm_open(objectName, O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // The mode given to shm_open is cut by the umask (077 would leave 0600), so the 0644 that the
    // text must quote is set explicitly.
    ASSERT_EQ(fchmod(fd, 0644), 0);
    close(fd);
    ASSERT_EQ(wisp_describe_refusal("refused area", text, sizeof(text)), B_OK);
    std::string uid = std::to_string(geteuid());
    std::string path = std::string("/dev/shm") + objectName;
    EXPECT_EQ(std::string(text),
              path + " is a file of uid " + uid + " with mode 0644, where this user (uid " + uid +
                  ") needs a file of its own that no one else can open: remove it (uid " + uid +
                  " or root can: rm -r '" + path + "'), or set WISP_NAMESPACE to use other names");
    shm_unlink(objectName);

    const char* directory = wisp_runtime_directory();
    ASSERT_NE(directory, nullptr);
    std::string made = directory;
    ASSERT_EQ(chmod(made.c_str(), 0755), 0);
    // A null name asks about the runtime directory instead of an area; once its mode is 0700
    // again, the same call finds nothing to report.
    ASSERT_EQ(wisp_describe_refusal(nullptr, text, sizeof(text)), B_OK);
    EXPECT_NE(std::string(text).find(made + " is a directory of uid " + uid + " with mode 0755"),
              std::string::npos)
        << text;
    ASSERT_EQ(chmod(made.c_str(), 0700), 0);
    EXPECT_EQ(wisp_describe_refusal(nullptr, text, sizeof(text)), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(wisp_describe_refusal(nullptr, nullptr, 0), B_BAD_VALUE);
}

}  // namespace
