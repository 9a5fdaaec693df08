#pragma once
// The FTS5 auxiliary function `snippet` with bounded work. SQLite's own snippet() scores every
// hit of a row against every other hit and every sentence start, so one call on a large text with
// many hits takes seconds to minutes and holds its connection all that time. This one chooses the
// same window and writes the same text (the same scoring, the same highlighting), in time that
// grows with the length of the text and the number of hits, not with their square.
//
// Registered on a connection under the name "snippet", it takes the place of the built-in one
// for every statement of that connection (FTS5 looks auxiliary functions up newest first), so
// statements keep the standard call: snippet(<table>, <column>, <open>, <close>, <ellipsis>,
// <tokens>).
struct sqlite3;

namespace kelpa::fw::sql {

// Registers the function on `db`; false when the library offers no FTS5.
bool register_bounded_snippet(sqlite3* db);

}  // namespace kelpa::fw::sql
