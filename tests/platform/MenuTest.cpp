/*
 * Checks a menu as a plain ordered list of commands: items are appended at the end, read by
 * position and removed by command id. Positions shift down after a removal, so an index read
 * earlier may name another item afterwards. Bad positions and null menus give neutral answers.
 */
#include "platform/menu/Menu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTest, CommandsAreAppendedInOrderAndRemovedByCommand)
{
    plat::HMENU menu = plat::CreateMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(plat::AppendMenu(menu, 100, u"&1 a.trk"));
    EXPECT_TRUE(plat::AppendMenu(menu, 101, u"&2 b.trk"));
    // Ids need not be unique; the duplicate gets a position of its own.
    EXPECT_TRUE(plat::AppendMenu(menu, 101, u"again"));
    // A null text is accepted and reads back as an empty one.
    EXPECT_TRUE(plat::AppendMenu(menu, 102, nullptr));
    ASSERT_EQ(plat::GetMenuItemCount(menu), 4);
    EXPECT_EQ(plat::GetMenuString(menu, 0), u"&1 a.trk");
    EXPECT_EQ(plat::GetMenuString(menu, 3), u"");

    // The first command with the id goes; the others stay in order.
    EXPECT_TRUE(plat::RemoveMenu(menu, 101));
    ASSERT_EQ(plat::GetMenuItemCount(menu), 3);
    EXPECT_EQ(plat::GetMenuItemID(menu, 0), 100u);
    EXPECT_EQ(plat::GetMenuItemID(menu, 1), 101u);
    EXPECT_EQ(plat::GetMenuString(menu, 1), u"again");
    EXPECT_EQ(plat::GetMenuItemID(menu, 2), 102u);
    EXPECT_FALSE(plat::RemoveMenu(menu, 999));

    // Three items are left, so 3 is the first position past the end. Negative positions are
    // refused the same way.
    EXPECT_EQ(plat::GetMenuItemID(menu, 3), plat::kNoMenuItem);
    EXPECT_EQ(plat::GetMenuItemID(menu, -1), plat::kNoMenuItem);
    EXPECT_EQ(plat::GetMenuString(menu, 7), u"");
    plat::DestroyMenu(menu);
}

TEST(MenuTest, ANullMenuIsRefused)
{
    EXPECT_FALSE(plat::AppendMenu(nullptr, 1, u"x"));
    EXPECT_FALSE(plat::RemoveMenu(nullptr, 1));
    EXPECT_EQ(plat::GetMenuItemCount(nullptr), 0);
    EXPECT_EQ(plat::GetMenuItemID(nullptr, 0), plat::kNoMenuItem);
    plat::DestroyMenu(nullptr);
}

}  // namespace
