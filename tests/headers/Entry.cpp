// <Entry.h> alone: an entry, its reference, the name lengths and the stat data.
#include <Entry.h>
#include <gtest/gtest.h>

TEST(EntryHeaderTest, BringsReferencesLengthsAndStat) {
    BEntry entry("/");
    ASSERT_EQ(entry.InitCheck(), B_OK);
    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    char name[B_FILE_NAME_LENGTH];
    EXPECT_EQ(entry.GetName(name), B_OK);
    struct stat status;
    ASSERT_EQ(entry.GetStat(&status), B_OK);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_GT(B_PATH_NAME_LENGTH, B_FILE_NAME_LENGTH);
}
