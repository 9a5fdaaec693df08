#include "sql_snippet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kelpa::fw::sql {
namespace {

// What a tokenizer callback answers to end the run early; not an error.
constexpr int kEnough = SQLITE_DONE;

struct Hit {
  int phrase = 0;
  int column = 0;
  int offset = 0;  // token position in the column
};

const char* text_or_empty(sqlite3_value* v) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return text ? text : "";
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The token positions where sentences start: the first token, and every token after a "." or ":"
// followed by at least one blank. One pass over the text, however long its runs of blanks.
struct SentenceStarts {
  const char* doc = nullptr;
  int size = 0;
  int position = 0;     // of the next token
  int scanned = 0;      // the bytes before this offset have been looked at
  int last_solid = -1;  // the last byte before `scanned` that is not blank
  std::vector<int> starts;

  static int on_token(void* raw, int flags, const char*, int, int start, int) {
    auto* s = static_cast<SentenceStarts*>(raw);
    if (flags & FTS5_TOKEN_COLOCATED) return SQLITE_OK;
    if (s->position == 0) {
      s->starts.push_back(0);
    } else {
      if (start < s->scanned) {  // offsets never go back with the tokenizers we know; be safe anyway
        s->scanned = 0;
        s->last_solid = -1;
      }
      for (; s->scanned < start && s->scanned < s->size; ++s->scanned) {
        if (!blank(s->doc[s->scanned])) s->last_solid = s->scanned;
      }
      const int j = s->last_solid;
      if (j >= 0 && j != start - 1 && (s->doc[j] == '.' || s->doc[j] == ':')) s->starts.push_back(s->position);
    }
    ++s->position;
    return SQLITE_OK;
  }
};

// The hits of one column, ordered by offset, seen through a window [from, to) that only moves
// forward: each hit enters and leaves it once.
class Window {
 public:
  Window(const std::vector<Hit>& hits, int phrases) : hits_(hits), count_(static_cast<std::size_t>(phrases), 0) {}

  void cover(std::int64_t from, std::int64_t to) {
    while (hi_ < hits_.size() && hits_[hi_].offset < to) {
      if (count_[static_cast<std::size_t>(hits_[hi_].phrase)]++ == 0) ++distinct_;
      ++hi_;
    }
    while (lo_ < hi_ && hits_[lo_].offset < from) {
      if (--count_[static_cast<std::size_t>(hits_[lo_].phrase)] == 0) --distinct_;
      ++lo_;
    }
  }

  // A phrase's first hit in the window counts 1000, each further hit 1.
  int score() const { return 1000 * distinct_ + static_cast<int>(hi_ - lo_) - distinct_; }
  const Hit& first() const { return hits_[lo_]; }
  const Hit& last() const { return hits_[hi_ - 1]; }

 private:
  const std::vector<Hit>& hits_;
  std::vector<int> count_;  // hits of each phrase in the window
  std::size_t lo_ = 0, hi_ = 0;
  int distinct_ = 0;
};

// Consecutive hits of one column, overlapping ones merged, in the order FTS5 lists them.
class MergedHits {
 public:
  MergedHits(const std::vector<Hit>& hits, const std::vector<int>& phrase_size)
      : hits_(hits), phrase_size_(phrase_size) {
    next();
  }

  void next() {
    start = end = -1;
    for (; at_ < hits_.size(); ++at_) {
      const Hit& h = hits_[at_];
      const int last = h.offset - 1 + phrase_size_[static_cast<std::size_t>(h.phrase)];
      if (start < 0) {
        start = h.offset;
        end = last;
      } else if (h.offset <= end) {
        end = std::max(end, last);
      } else {
        break;
      }
    }
  }

  int start = -1, end = -1;  // first and last token of the current merged hit; -1 past the end

 private:
  const std::vector<Hit>& hits_;
  const std::vector<int>& phrase_size_;
  std::size_t at_ = 0;
};

// Writes the tokens [range_start, range_end] of a column's text with its hits marked.
struct Highlighter {
  const char* text = nullptr;
  int size = 0;
  const char* open = "";
  const char* close = "";
  std::int64_t range_start = 0, range_end = 0;
  MergedHits* hits = nullptr;
  int position = 0;  // of the next token
  int copied = 0;    // the text before this byte offset is in `out`
  std::optional<std::string> out;
  std::size_t closed_at = std::string::npos;  // the size of `out` right after the last close mark

  // Appends at most `n` bytes of `z`, up to its first NUL.
  void append(const char* z, std::int64_t n) {
    const std::size_t length = n > 0 ? ::strnlen(z, static_cast<std::size_t>(n)) : 0;
    if (!out) out.emplace();
    out->append(z, length);
  }
  void append(const char* z) { append(z, static_cast<std::int64_t>(std::strlen(z))); }
  void copy_to(int offset) {
    append(text + copied, static_cast<std::int64_t>(offset) - copied);
    copied = std::max(copied, offset);
  }
  void close_mark() {
    append(close);
    closed_at = out->size();
  }

  void on_hit_start(int start) {
    if (start < copied && out && closed_at == out->size()) {
      // The hit begins inside text already written for the previous one (tokens that share
      // characters, as trigrams do): both are one marked piece, not the text written twice.
      out->resize(closed_at - std::strlen(close));
      closed_at = std::string::npos;
      return;
    }
    copy_to(start);
    append(open);
  }

  static int on_token(void* raw, int flags, const char*, int, int start, int end) {
    auto* h = static_cast<Highlighter*>(raw);
    if (flags & FTS5_TOKEN_COLOCATED) return SQLITE_OK;
    const int pos = h->position++;
    if (h->range_end >= 0) {
      if (pos > h->range_end) return kEnough;
      if (pos < h->range_start) return SQLITE_OK;
      if (h->range_start && pos == h->range_start) h->copied = start;
    }
    if (pos == h->hits->start) h->on_hit_start(start);
    if (pos == h->hits->end) {
      if (h->range_end >= 0 && h->hits->start < h->range_start) h->append(h->open);
      h->copy_to(end);
      h->close_mark();
      h->hits->next();
    }
    if (h->range_end >= 0 && pos == h->range_end) {
      h->copy_to(end);
      if (pos >= h->hits->start && pos < h->hits->end) h->close_mark();
    }
    return SQLITE_OK;
  }
};

void bounded_snippet(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int argc,
                     sqlite3_value** argv) {
  if (argc != 5) {
    sqlite3_result_error(result, "wrong number of arguments to function snippet()", -1);
    return;
  }
  const int wanted_column = sqlite3_value_int(argv[0]);
  const char* open = text_or_empty(argv[1]);
  const char* close = text_or_empty(argv[2]);
  const char* ellipsis = text_or_empty(argv[3]);
  const int tokens = sqlite3_value_int(argv[4]);

  const int columns = api->xColumnCount(fts);
  const int phrases = api->xPhraseCount(fts);
  std::vector<int> phrase_size(static_cast<std::size_t>(std::max(phrases, 0)));
  for (int p = 0; p < phrases; ++p) phrase_size[static_cast<std::size_t>(p)] = api->xPhraseSize(fts, p);

  int rc = SQLITE_OK;
  int count = 0;
  rc = api->xInstCount(fts, &count);
  // Every hit of the row, in FTS5's order: by column, then by offset.
  std::vector<Hit> all;
  for (int i = 0; rc == SQLITE_OK && i < count; ++i) {
    Hit h;
    rc = api->xInst(fts, i, &h.phrase, &h.column, &h.offset);
    if (rc == SQLITE_OK && h.phrase >= 0 && h.phrase < phrases) all.push_back(h);
  }
  const auto hits_of = [&all](int column) {
    std::vector<Hit> hits;
    for (const Hit& h : all) {
      if (h.column == column) hits.push_back(h);
    }
    return hits;
  };

  // The best window: the span of `tokens` tokens around a hit, or from the start of the hit's
  // sentence, with the most distinct phrases and then the most hits.
  int best_column = wanted_column >= 0 ? wanted_column : 0;
  std::int64_t best_start = 0;
  int best_score = 0;
  int column_size = 0;
  for (int i = 0; rc == SQLITE_OK && i < columns; ++i) {
    if (wanted_column >= 0 && wanted_column != i) continue;
    SentenceStarts sentences;
    rc = api->xColumnText(fts, i, &sentences.doc, &sentences.size);
    if (rc != SQLITE_OK) break;
    rc = api->xTokenize(fts, sentences.doc, sentences.size, &sentences, &SentenceStarts::on_token);
    if (rc != SQLITE_OK) break;
    int doc_tokens = 0;
    rc = api->xColumnSize(fts, i, &doc_tokens);
    if (rc != SQLITE_OK) break;

    std::vector<Hit> hits = hits_of(i);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.offset < b.offset; });
    Window around(hits, phrases);
    Window from_sentence(hits, phrases);
    const std::vector<int>& starts = sentences.starts;
    for (const Hit& hit : hits) {
      const int at = hit.offset;
      if (at > doc_tokens) {
        rc = SQLITE_CORRUPT_VTAB;
        break;
      }
      around.cover(at, static_cast<std::int64_t>(at) + tokens);
      if (around.score() > best_score) {
        const int first = around.first().offset;
        const int last = around.last().offset + phrase_size[static_cast<std::size_t>(around.last().phrase)];
        std::int64_t adjusted = first - (tokens - (last - first)) / 2;
        if (adjusted + tokens > doc_tokens) adjusted = static_cast<std::int64_t>(doc_tokens) - tokens;
        if (adjusted < 0) adjusted = 0;
        best_score = around.score();
        best_column = i;
        best_start = adjusted;
        column_size = doc_tokens;
      }
      if (!starts.empty() && doc_tokens > tokens) {
        auto after = std::upper_bound(starts.begin(), starts.end(), at);
        std::size_t jj = after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin() - 1);
        const int sentence = starts[jj];
        if (sentence < at) {
          from_sentence.cover(sentence, static_cast<std::int64_t>(sentence) + tokens);
          const int score = from_sentence.score() + (sentence == 0 ? 120 : 100);
          if (score > best_score) {
            best_score = score;
            best_column = i;
            best_start = sentence;
            column_size = doc_tokens;
          }
        }
      }
    }
  }

  Highlighter h;
  if (rc == SQLITE_OK) rc = api->xColumnText(fts, best_column, &h.text, &h.size);
  if (rc == SQLITE_OK && column_size == 0) rc = api->xColumnSize(fts, best_column, &column_size);
  if (h.text) {
    const std::vector<Hit> hits = hits_of(best_column);
    MergedHits merged(hits, phrase_size);
    h.open = open;
    h.close = close;
    h.hits = &merged;
    h.range_start = best_start;
    h.range_end = best_start + tokens - 1;
    if (best_start > 0) h.append(ellipsis);
    while (merged.start >= 0 && merged.start < best_start) merged.next();
    if (rc == SQLITE_OK) {
      rc = api->xTokenize(fts, h.text, h.size, &h, &Highlighter::on_token);
      if (rc == kEnough) rc = SQLITE_OK;
    }
    if (h.range_end >= column_size - 1) {
      h.copy_to(h.size);
    } else {
      h.append(ellipsis);
    }
  }
  if (rc != SQLITE_OK) {
    sqlite3_result_error_code(result, rc);
  } else if (h.out) {
    sqlite3_result_text64(result, h.out->data(), h.out->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    sqlite3_result_null(result);
  }
}

fts5_api* fts5_of(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return api && api->iVersion >= 2 ? api : nullptr;
}

}  // namespace

bool register_bounded_snippet(sqlite3* db) {
  fts5_api* api = fts5_of(db);
  if (!api) return false;
  return api->xCreateFunction(api, "snippet", nullptr, &bounded_snippet, nullptr) == SQLITE_OK;
}

}  // namespace kelpa::fw::sql
