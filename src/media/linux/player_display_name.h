#pragma once

#include <QString>

// A player name as the user sees it: each run of letters starts with a
// title-case letter and continues in lower case ("tv2go" -> "Tv2Go",
// "foo-bar_baz" -> "Foo-Bar_Baz").
QString player_display_name(const QString &player_name);
