// <MenuItem.h> alone: an item with its message, put into a menu.
#include <MenuItem.h>
#include <gtest/gtest.h>

TEST(MenuItemHeaderTest, BringsMenusAndMessages) {
    BMenu menu("Edit");
    menu.AddItem(new BMenuItem("Copy", new BMessage(B_COPY), 'C'));
    EXPECT_EQ(menu.CountItems(), 1);
    ASSERT_NE(menu.ItemAt(0)->Message(), nullptr);
    EXPECT_EQ(menu.ItemAt(0)->Message()->what, static_cast<uint32>(B_COPY));
}
