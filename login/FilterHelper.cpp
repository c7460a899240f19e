#include "login/FilterHelper.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace fs = std::filesystem;

char16_t FilterHelper::LowerCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0x00C0) return c;
    // Latin-1, Greek and Cyrillic capitals, so a list written in them still matches.
    if ((c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
    return c;
}

namespace {

// The file could not be opened or read (rather than read and refused).
struct ReadFailure : eng::ResourceError {
    using eng::ResourceError::ResourceError;
};

// The whole file, refused when it is larger than the limit.
std::string ReadBounded(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReadFailure("word list " + file.string() + " cannot be read");
    std::string bytes;
    char chunk[1 << 16];
    while (bytes.size() <= FilterHelper::kMaxListBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw ReadFailure("word list " + file.string() + " cannot be read");
    if (bytes.size() > FilterHelper::kMaxListBytes)
        throw eng::ResourceError("word list " + file.string() + " is larger than " +
                                 std::to_string(FilterHelper::kMaxListBytes) + " bytes; not loaded");
    return bytes;
}

// Read, check, normalise and build: the whole cost of a load. Lines that cannot be words are
// dropped with one error line; a file that is not text at all is refused.
std::shared_ptr<const WordLexicon> LoadWordList(const fs::path& file) {
    std::string bytes = ReadBounded(file);
    if (bytes.find('\0') != std::string::npos)
        throw eng::ResourceError("word list " + file.string() + " is not text (it holds NUL bytes); not loaded");
    std::string_view rest(bytes);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

    std::vector<std::u16string> lines;
    std::size_t broken = 0, tooLong = 0;
    auto take = [&](std::string_view line) {
        if (line.empty()) return;
        // No valid line of more bytes than this decodes to kMaxWordLength code units or fewer.
        if (line.size() > 3 * FilterHelper::kMaxWordLength) {
            ++tooLong;
            return;
        }
        std::u16string word = Utf8ToUtf16(line);
        if (Utf16ToUtf8(word) != line) {
            ++broken;
        } else if (word.size() > FilterHelper::kMaxWordLength) {
            ++tooLong;
        } else {
            lines.push_back(FilterHelper::ToDBC(word));
        }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c != '\r' && c != '\n') continue;
        take(rest.substr(start, i - start));
        if (c == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < rest.size()) take(rest.substr(start));

    for (const auto& line : lines) {
        if (line.front() >= WordLexicon::kSlots)
            throw std::out_of_range("word list " + file.string() + ": a line starts with U+FFFF, which has no slot");
    }
    auto lexicon = std::make_shared<const WordLexicon>(std::move(lines));
    const std::string skipped = std::to_string(broken) + " lines not UTF-8 and " + std::to_string(tooLong) +
                                " longer than " + std::to_string(FilterHelper::kMaxWordLength) + " characters skipped";
    if (lexicon->WordCount() == 0) {
        eng::Log::Error("word list " + file.string() + " holds no words" +
                        (broken + tooLong > 0 ? " (" + skipped + ")" : std::string()) + "; nothing is masked");
    } else if (broken + tooLong > 0) {
        eng::Log::Error("word list " + file.string() + ": " + skipped);
    }
    return lexicon;
}

fs::path WordListFile(const std::string& url) {
    std::error_code error;
    const fs::path resolved = eng::Resources::ResolvePackageFile(url);
    const fs::path file = fs::absolute(resolved, error);
    return (error ? resolved : file).lexically_normal();
}

struct FileStamp {
    std::uintmax_t size = 0;
    fs::file_time_type mtime;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const fs::path& file) {
    std::error_code error;
    FileStamp stamp;
    stamp.size = fs::file_size(file, error);
    if (!error) stamp.mtime = fs::last_write_time(file, error);
    if (error) throw ReadFailure("word list " + file.string() + " cannot be read: " + error.message());
    return stamp;
}

// Tables of word lists, shared by every filter of the process. Typing calls Filter once or twice
// per key, so the file is looked at (two stat calls) no more than once a second; an edit of the
// list shows within that second. A refused list is remembered the same way, so its error is
// logged once, not once per key. A handful of paths at most in the game: a short list with the
// oldest entry dropped is plenty.
class LexiconCache {
public:
    static LexiconCache& Instance() {
        static LexiconCache cache;
        return cache;
    }

    std::shared_ptr<const WordLexicon> Load(const std::string& url) {
        std::lock_guard lock(mutex);
        const double now = eng::Time::realtimeSinceStartup();
        const fs::path& root = eng::Resources::Root();
        Entry* entry = Find(url, root);
        if (entry && now >= entry->checkedAt && now - entry->checkedAt < FilterHelper::kRecheckSeconds)
            return Serve(*entry);
        if (!entry) {
            if (entries.size() >= kMaxEntries) entries.erase(entries.begin());
            entry = &entries.emplace_back();
            entry->url = url;
            entry->root = root;
        }
        entry->checkedAt = now;
        Outcome outcome;
        try {
            // Stamp before reading: a write during the read leaves a stale stamp, so the next
            // look reloads rather than keeping old words forever.
            const fs::path file = WordListFile(url);
            const FileStamp stamp = StampOf(file);
            if (entry->built && entry->file == file && entry->stamp == stamp) return Serve(*entry);
            entry->file = file;
            entry->stamp = stamp;
            entry->built = true;
            outcome.lexicon = LoadWordList(file);
        } catch (const ReadFailure& error) {
            outcome.error = error.what();
            entry->built = false;  // try again at the next look, the file may come back
        } catch (const eng::ResourceError& error) {
            outcome.error = error.what();
        } catch (const std::out_of_range& error) {
            outcome.error = error.what();
            outcome.noSlot = true;
        }
        if (!outcome.error.empty() && outcome.error != entry->outcome.error) eng::Log::Error(outcome.error);
        entry->outcome = std::move(outcome);
        return Serve(*entry);
    }

private:
    static constexpr std::size_t kMaxEntries = 4;

    struct Outcome {
        std::shared_ptr<const WordLexicon> lexicon;  // null when refused
        std::string error;
        bool noSlot = false;  // refused for a U+FFFF line: std::out_of_range, not a read error
    };
    struct Entry {
        std::string url;
        fs::path root;
        fs::path file;
        FileStamp stamp;
        bool built = false;  // outcome belongs to file and stamp
        double checkedAt = 0;
        Outcome outcome;
    };

    Entry* Find(const std::string& url, const fs::path& root) {
        for (auto& entry : entries)
            if (entry.url == url && entry.root == root) return &entry;
        return nullptr;
    }

    static std::shared_ptr<const WordLexicon> Serve(const Entry& entry) {
        if (entry.outcome.lexicon) return entry.outcome.lexicon;
        if (entry.outcome.noSlot) throw std::out_of_range(entry.outcome.error);
        throw eng::ResourceError(entry.outcome.error);
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

const std::shared_ptr<const WordLexicon>& EmptyLexicon() {
    static const std::shared_ptr<const WordLexicon> empty = std::make_shared<const WordLexicon>();
    return empty;
}

// The next letter (not a separator) at or after a position, for positions that only grow: each
// separator is stepped over once per Filter, however long the run.
class LetterScan {
public:
    explicit LetterScan(std::u16string_view text) : text_(text) { Scan(0); }
    std::size_t From(std::size_t position) {
        if (position > found_) Scan(position);
        return found_;
    }

private:
    void Scan(std::size_t position) {
        found_ = position;
        while (found_ < text_.size() && FilterHelper::IsSeparator(text_[found_])) ++found_;
    }
    std::u16string_view text_;
    std::size_t found_ = 0;
};

}  // namespace

FilterHelper::FilterHelper() : MEMORYLEXICON(EmptyLexicon()) {}

FilterHelper::FilterHelper(std::string dictionaryPath, DictionaryLoad load)
    : dictionaryPath(std::move(dictionaryPath)), load(load), MEMORYLEXICON(EmptyLexicon()) {}

std::u16string FilterHelper::ToDBC(std::u16string_view input) {
    std::u16string output(input);
    for (char16_t& c : output) c = ToDBC(c);
    return output;
}

void FilterHelper::LoadDictionary() {
    if (dictionaryPath.empty()) return;
    MEMORYLEXICON = EmptyLexicon();
    if (load == DictionaryLoad::Cached) {
        MEMORYLEXICON = LexiconCache::Instance().Load(dictionaryPath);
        return;
    }
    try {
        MEMORYLEXICON = LoadWordList(WordListFile(dictionaryPath));
    } catch (const std::exception& error) {
        eng::Log::Error(error.what());
        throw;
    }
}

bool FilterHelper::Check(const std::u16string& blackWord) {
    wordlenght = 0;
    nextCursor = cursor + 1;
    bool found = false;
    const std::size_t length = sourctText.size();
    for (const char16_t c : blackWord) {
        if (nextCursor >= length) return found;
        std::size_t offset = 0;
        while (IsSeparator(sourctText[nextCursor + offset])) {
            if (nextCursor + offset == length - 1) return found;
            ++offset;
            ++wordlenght;
        }
        if (c != sourctText[nextCursor + offset]) return false;
        found = true;
        ++wordlenght;
        nextCursor += offset + 1;
    }
    return found;
}

// Check for every word of a trie at once. From cursor the text's letters (separators skipped)
// spell a path down the trie: the words on that path match whole; when the text runs out on the
// way, every longer word below the last node matches too, cut off by the end of the text. Word
// indices grow along the path and below it, so the first index from minWord on is found in one
// walk.
bool FilterHelper::FirstMatch(std::uint32_t root, std::uint32_t minWord, Match& match) const {
    const WordLexicon& table = *MEMORYLEXICON;
    if (table.Words(root).hi <= minWord) return false;
    std::size_t next = cursor + 1;
    while (next < sourctText.size() && IsSeparator(sourctText[next])) ++next;
    // Nothing after the first letter: only the one-letter word, which the caller has tried.
    if (next >= sourctText.size()) return false;
    const std::uint32_t node = table.Child(root, sourctText[next]);
    return node != WordLexicon::kNone && FirstMatchFrom(node, next, minWord, match);
}

bool FilterHelper::FirstMatchFrom(std::uint32_t node, std::size_t at, std::uint32_t minWord, Match& match) const {
    const WordLexicon& table = *MEMORYLEXICON;
    const std::size_t length = sourctText.size();
    const char16_t* text = sourctText.data();
    while (true) {
        const WordLexicon::Node& here = table.At(node);
        if (here.word != WordLexicon::kNone && here.word >= minWord) {
            match = {here.word, at - cursor};
            return true;
        }
        if (minWord > 0 && table.Words(node).hi <= minWord) return false;
        std::size_t next = at + 1;
        while (next < length && IsSeparator(text[next])) ++next;
        if (next >= length) {
            // The text ends inside the longer words below: they match up to its last letter, or up
            // to its last separator but one.
            const WordLexicon::Range& below = table.Words(node);
            const std::uint32_t word = std::max(below.lo, minWord);
            if (word >= below.hi) return false;
            match = {word, (IsSeparator(text[length - 1]) ? length - 2 : length - 1) - cursor};
            return true;
        }
        node = table.Child(node, text[next]);
        if (node == WordLexicon::kNone) return false;
        at = next;
    }
}

void FilterHelper::MaskMatch(std::u16string& result, char16_t replaceChar) {
    std::u16string piece;
    piece.reserve(wordlenght + 1);
    // at(): a second Filter on the same object starts with cursor past the text.
    for (std::size_t k = cursor; k <= cursor + wordlenght; ++k) {
        piece.push_back(result.at(k));
        result.at(k) = replaceChar;
    }
    illegalWords.push_back(std::move(piece));
}

std::u16string FilterHelper::Filter(char16_t replaceChar) {
    LoadDictionary();
    if (sourctText.empty()) return {};
    const WordLexicon& table = *MEMORYLEXICON;
    std::u16string result = sourctText;
    const std::size_t length = sourctText.size();
    LetterScan letters(sourctText);
    for (std::size_t i = 0; i < length; ++i, ++cursor) {
        const char16_t first = ToDBC(sourctText[i]);
        if (first >= WordLexicon::kSlots) throw std::out_of_range("word table has no slot for U+FFFF");
        if (!table.MayStart(first)) continue;
        if (table.HasOneLetter(first)) {
            // The one-letter word sorts first in its bucket and matches by its first letter alone.
            wordlenght = 0;
            MaskMatch(result, replaceChar);
        }
        const std::size_t second = letters.From(cursor + 1);
        if (second >= length || !table.MayFollow(first, sourctText[second])) continue;
        const std::uint32_t pair = table.PairChild(first, sourctText[second]);
        if (pair == WordLexicon::kNone) continue;
        Match match{};
        bool matched = FirstMatchFrom(pair, second, 0, match);
        while (matched) {
            wordlenght = match.length;
            MaskMatch(result, replaceChar);
            cursor += wordlenght;
            i += wordlenght;
            // The next words of the bucket, from the last masked letter.
            matched = FirstMatch(table.Root(first), match.word + 1, match);
        }
    }
    return result;
}
