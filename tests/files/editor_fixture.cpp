/*
 * Drives the save menu row through the scripted host and reads back smp_name.
 */
#include "editor_fixture.h"

#include "core/state/state.h"

void EditorTest::save_as(const std::string& typed)
{
    click(MENU_X, SAVE_Y);
    host->type(typed);
    host->key(13);
    ASSERT_TRUE(host->wait_idle());
}

std::string EditorTest::name() const { return smp_name; }
