// The service's snippet(): the same text as SQLite's own snippet() wherever that one is sound, one
// marked piece where trigram hits share characters (SQLite's own writes text twice there), and
// work that grows with the text, not with the square of its hits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "framework/services/sql_connection.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

using fw::sql::Connection;
using fw::sql::Context;

constexpr const char* kTables =
    "CREATE VIRTUAL TABLE tri USING fts5 (title, body, tokenize = 'trigram');"
    "CREATE VIRTUAL TABLE words USING fts5 (title, body);";

// The text without the marks "[", "]" and the ellipsis "~".
std::string unmarked(const std::string& snippet) {
  std::string out;
  for (char c : snippet) {
    if (c != '[' && c != ']' && c != '~') out += c;
  }
  return out;
}

class SqlSnippet : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_ = Connection::open(folder_.file().string(), fw::sql::ConnectionOptions{});
    conn_->run_script(kTables);
  }

  void add(const Json& title, const std::string& body) {
    for (const char* table : {"tri", "words"}) {
      conn_->execute(std::string("INSERT INTO ") + table + " (title, body) VALUES (?, ?)", Json::array({title, body}),
                     Context::Plain);
    }
  }

  // rowid -> snippet text (or "NULL") of every row that matches, through the service's connection.
  std::vector<std::string> ours(const std::string& table, const std::string& query, int column, int tokens) {
    std::vector<std::string> out;
    const Json rows = conn_->select("SELECT snippet(" + table + ", ?, '[', ']', '~', ?) AS s FROM " + table +
                                        " WHERE " + table + " MATCH ? ORDER BY rowid",
                                    Json::array({column, tokens, query}), Context::Plain);
    for (const Json& row : rows) out.push_back(row["s"].is_null() ? "NULL" : row["s"].get<std::string>());
    return out;
  }

  // The same through a plain connection with SQLite's own snippet().
  std::vector<std::string> builtin(const std::string& table, const std::string& query, int column, int tokens) {
    RawDb raw(folder_.file());
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT snippet(" + table + ", ?, '[', ']', '~', ?) FROM " + table + " WHERE " + table +
                            " MATCH ? ORDER BY rowid";
    EXPECT_EQ(sqlite3_prepare_v2(raw.handle(), sql.c_str(), -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_int(s, 1, column);
    sqlite3_bind_int(s, 2, tokens);
    sqlite3_bind_text(s, 3, query.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(s, 0);
      out.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    sqlite3_finalize(s);
    return out;
  }

  std::vector<std::string> texts(const std::string& table, const std::string& query, int column) {
    std::vector<std::string> out;
    const std::string col = column == 0 ? "title" : "body";
    for (const Json& row : conn_->select(
             "SELECT coalesce(" + col + ", '') AS t FROM " + table + " WHERE " + table + " MATCH ? ORDER BY rowid",
             Json::array({query}), Context::Plain)) {
      out.push_back(row["t"].get<std::string>());
    }
    return out;
  }

  DbFolder folder_;
  std::unique_ptr<Connection> conn_;
};

TEST_F(SqlSnippet, WritesWhatSqlitesOwnWritesWhereverThatIsSound) {
  // Texts of words from a small vocabulary with sentence ends, blanks of every kind and runs of
  // them, so windows, sentence starts and merged hits all occur.
  const std::vector<std::string> vocabulary = {"alpha", "beta", "gamma", "note", "notes",  "the",   "them", "to",
                                               "do",    "list", "ёлка",  "елка", "проект", "abcab", "cabc", "xy"};
  const std::vector<std::string> gaps = {" ", " ", " ", ". ", ": ", "\n", "  ", "\t", ", ", ".\n\n", " - "};
  std::mt19937 random(20240613);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  add(nullptr, "alpha beta");
  add("", "gamma");
  add("the list", "");
  for (int n = 0; n < 120; ++n) {
    std::string body;
    const int words = static_cast<int>(random() % 90);
    for (int w = 0; w < words; ++w) body += pick(vocabulary) + pick(gaps);
    std::string title = pick(vocabulary) + " " + pick(vocabulary);
    add(title, body);
  }

  const std::vector<std::string> queries = {
      "alpha",
      "\"the\"",
      "note",
      "notes",
      "alpha AND gamma",
      "\"to do\"",
      "them OR the",
      "проект",
      "(\"ёлка\" OR \"елка\")",
      "{title body} : list",
      "{body} : (alpha AND beta AND note)",
      "\"abcab\"",
      "cabc AND abcab",
      "bet",
      "amm AND lph",
      "bet AND eta",
      "alp AND pha",
  };
  int compared = 0, repaired = 0;
  for (const std::string table : {"tri", "words"}) {
    for (const auto& query : queries) {
      for (int column : {0, 1, -1}) {
        for (int tokens : {24, 8, 64}) {
          const auto expected = builtin(table, query, column, tokens);
          const auto actual = ours(table, query, column, tokens);
          ASSERT_EQ(actual.size(), expected.size()) << table << " " << query;
          const auto titles = texts(table, query, 0);
          const auto bodies = texts(table, query, 1);
          for (std::size_t i = 0; i < actual.size(); ++i) {
            const auto sound = [&](const std::string& s) {
              const std::string plain = unmarked(s);
              return s == "NULL" || titles[i].find(plain) != std::string::npos ||
                     bodies[i].find(plain) != std::string::npos;
            };
            const std::string where = table + " " + query + " col " + std::to_string(column) + " tokens " +
                                      std::to_string(tokens) + " row " + std::to_string(i);
            EXPECT_TRUE(sound(actual[i])) << where << ": " << actual[i];
            if (sound(expected[i])) {
              EXPECT_EQ(actual[i], expected[i]) << where;
              ++compared;
            } else {
              ++repaired;
            }
          }
        }
      }
    }
  }
  // The comparison covered a real share of cases, and the trigram overlaps did occur.
  EXPECT_GT(compared, 5000);
  EXPECT_GT(repaired, 0);
}

TEST_F(SqlSnippet, MarksTrigramHitsThatShareCharactersAsOnePiece) {
  struct Case {
    const char* body;
    const char* query;
    const char* snippet;
  } cases[] = {
      // One phrase found twice, the second hit starting inside the first one's last trigram.
      {"xxabcabcabcxx", "\"abcab\"", "xx[abcabcab]cxx"},
      // Two words of the query that overlap in the text.
      {"abcde", "abc AND cde", "[abcde]"},
      {"say hello there", "hel AND llo", "say [hello] there"},
      // Hits apart stay apart.
      {"abc xyz abc", "abc", "[abc] xyz [abc]"},
  };
  for (const auto& c : cases) add("t", c.body);
  for (const auto& c : cases) {
    const Json rows =
        conn_->select("SELECT snippet(tri, 1, '[', ']', '~', 24) AS s FROM tri WHERE tri MATCH ? AND body = ?",
                      Json::array({c.query, c.body}), Context::Plain);
    ASSERT_EQ(rows.size(), 1u) << c.body;
    EXPECT_EQ(rows[0]["s"], c.snippet) << c.body << " / " << c.query;
  }
}

TEST_F(SqlSnippet, ALargeTextWithManyHitsGivesAShortSnippet) {
  // Two megabytes with a hit every few characters, a long run of blanks and many sentence ends:
  // SQLite's own snippet() takes minutes here.
  std::string body;
  while (body.size() < 2'000'000) body += "the note. then the other note: them.  ";
  body += std::string(200'000, ' ') + "final the";
  add("title", body);
  const Json rows = conn_->select("SELECT snippet(tri, 1, '[', ']', '~', 24) AS s FROM tri WHERE tri MATCH ?",
                                  Json::array({"\"the\" AND note"}), Context::Plain);
  ASSERT_EQ(rows.size(), 1u);
  const std::string snippet = rows[0]["s"].get<std::string>();
  EXPECT_LT(snippet.size(), 200u);
  EXPECT_NE(snippet.find("[the]"), std::string::npos) << snippet;
  EXPECT_NE(body.find(unmarked(snippet)), std::string::npos) << snippet;
}

TEST_F(SqlSnippet, AnswersSqlitesErrors) {
  add("t", "alpha");
  const auto error = [&](const std::string& sql) {
    try {
      conn_->select(sql, Json::array(), Context::Plain);
    } catch (const fw::sql::SqlError& e) {
      return std::string(e.what());
    }
    return std::string("<no error>");
  };
  EXPECT_NE(error("SELECT snippet(tri, 1, '[', ']') FROM tri WHERE tri MATCH 'alpha'")
                .find("wrong number of arguments to function snippet()"),
            std::string::npos);
  EXPECT_NE(error("SELECT snippet(tri, 7, '[', ']', '~', 24) FROM tri WHERE tri MATCH 'alpha'").find("(code: 25)"),
            std::string::npos);
}

}  // namespace
}  // namespace kelpa::sqltest
