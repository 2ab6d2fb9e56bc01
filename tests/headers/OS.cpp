// <OS.h> alone: threads, time, status codes and the name lengths the kernel's structures use.
#include <OS.h>
#include <gtest/gtest.h>

TEST(OSHeaderTest, BringsThreadsTimeAndNameLengths) {
    thread_info info;
    ASSERT_EQ(get_thread_info(find_thread(NULL), &info), B_OK);
    EXPECT_GT(system_time(), 0);
    char name[B_FILE_NAME_LENGTH] = "";
    EXPECT_EQ(name[0], '\0');
    EXPECT_NE(B_ERROR, B_OK);
}
