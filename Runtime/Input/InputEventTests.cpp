/*
 * Checks the defaults of a new event and the ownership of its command name through copy
 * construction, assignment, self-assignment and assignment from a nameless record.
 */
#include "Runtime/Input/InputEvent.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
TEST(InputEvent, ANewRecordIsEmptyOnItsDisplay)
{
    const InputEvent event(2);
    EXPECT_EQ(event.type, InputEvent::kEmpty);
    EXPECT_EQ(event.displayIndex, 2);
    EXPECT_EQ(event.mousePosition.x, 0.0f);
    EXPECT_EQ(event.delta.y, 0.0f);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.modifiers, 0);
    EXPECT_EQ(event.pressure, 0.0f);
    EXPECT_EQ(event.clickCount, 0);
    EXPECT_EQ(event.character, 0);
    EXPECT_EQ(event.keyCode, 0);
    EXPECT_EQ(event.commandName, nullptr);
    EXPECT_FALSE(event.flag);
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    InputEvent original(1);
    original.type = InputEvent::kMouseDrag;
    original.mousePosition = Vector2f(3.0f, 4.0f);
    original.clickCount = 2;
    original.flag = true;
    original.SetCommandName("Copy");

    InputEvent copy(original);
    ASSERT_NE(copy.commandName, nullptr);
    // Different addresses with equal text show a real copy; a shared pointer would be freed twice.
    EXPECT_NE(copy.commandName, original.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");
    EXPECT_EQ(copy.type, InputEvent::kMouseDrag);
    EXPECT_EQ(copy.mousePosition.y, 4.0f);
    EXPECT_EQ(copy.clickCount, 2);
    EXPECT_EQ(copy.displayIndex, 1);
    EXPECT_TRUE(copy.flag);

    // Changing or releasing the original leaves the copy whole.
    original.SetCommandName("Paste");
    EXPECT_STREQ(copy.commandName, "Copy");

    InputEvent assigned(0);
    // The target already owns text, so the assignment has to replace it.
    assigned.SetCommandName("Old");
    assigned = original;
    EXPECT_STREQ(assigned.commandName, "Paste");
    EXPECT_NE(assigned.commandName, original.commandName);

    // The const reference names the same object, so this reaches the operator's early return.
    assigned = std::as_const(assigned); // self-assignment keeps the text
    EXPECT_STREQ(assigned.commandName, "Paste");

    // The temporary dies at the end of the statement; the old "Paste" text must be gone and the
    // pointer null.
    assigned = InputEvent(5); // a record without a name clears it
    EXPECT_EQ(assigned.commandName, nullptr);
    EXPECT_EQ(assigned.displayIndex, 5);
}
} // namespace
