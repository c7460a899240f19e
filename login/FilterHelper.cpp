#include "login/FilterHelper.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

char16_t LowerCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0x00C0) return c;
    // Latin-1, Greek and Cyrillic capitals, so a list written in them still matches.
    if ((c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) ||
        (c >= 0x0410 && c <= 0x042F))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
    return c;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Read, normalise, sort, drop duplicates and bucket: the whole cost of a load.
std::shared_ptr<const WordLexicon> BuildLexicon(const std::string& url) {
    std::vector<std::u16string> lines = SplitLines(Utf8ToUtf16(eng::Resources::ReadPackageFile(url)));
    for (auto& line : lines) line = FilterHelper::ToDBC(line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    auto lexicon = std::make_shared<WordLexicon>();
    for (const auto& line : lines) {
        if (line.empty()) continue;
        if (line.front() >= WordLexicon::kSlots) {
            eng::Log::Error("word list " + url + ": a line starts with U+FFFF, which has no slot");
        }
        lexicon->GroupFor(line.front()).Add(line.substr(1));
    }
    return lexicon;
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
    if (error) throw eng::ResourceError("cannot read " + file.string() + ": " + error.message());
    return stamp;
}

// Tables of unchanged word lists, shared by every filter of the process. A handful of paths at
// most in the game, so a short list with the oldest entry dropped is plenty.
class LexiconCache {
public:
    static LexiconCache& Instance() {
        static LexiconCache cache;
        return cache;
    }

    std::shared_ptr<const WordLexicon> Load(const std::string& url) {
        const fs::path file = fs::absolute(eng::Resources::ResolvePackageFile(url)).lexically_normal();
        std::lock_guard lock(mutex);
        FileStamp stamp;
        try {
            // Stamp before reading: a write during the read leaves a stale stamp, so the next call
            // reloads rather than keeping old words forever.
            stamp = StampOf(file);
        } catch (const eng::ResourceError&) {
            Forget(file);
            throw;
        }
        for (const auto& entry : entries) {
            if (entry.file == file && entry.stamp == stamp) return entry.lexicon;
        }
        Forget(file);
        auto lexicon = BuildLexicon(url);
        if (entries.size() >= kMaxEntries) entries.erase(entries.begin());
        entries.push_back({file, stamp, lexicon});
        return lexicon;
    }

private:
    static constexpr std::size_t kMaxEntries = 4;

    struct Entry {
        fs::path file;
        FileStamp stamp;
        std::shared_ptr<const WordLexicon> lexicon;
    };

    void Forget(const fs::path& file) {
        std::erase_if(entries, [&](const Entry& entry) { return entry.file == file; });
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

const std::shared_ptr<const WordLexicon>& EmptyLexicon() {
    static const std::shared_ptr<const WordLexicon> empty = std::make_shared<WordLexicon>();
    return empty;
}

}  // namespace

FilterHelper::FilterHelper() : MEMORYLEXICON(EmptyLexicon()) {}

FilterHelper::FilterHelper(std::string dictionaryPath, DictionaryLoad load)
    : dictionaryPath(std::move(dictionaryPath)), load(load), MEMORYLEXICON(EmptyLexicon()) {}

std::u16string FilterHelper::ToDBC(std::u16string_view input) {
    std::u16string output(input);
    for (char16_t& c : output) {
        if (c == 0x3000) {
            c = u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFEE0);
        }
        c = LowerCase(c);
    }
    return output;
}

bool FilterHelper::isCHS(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
bool FilterHelper::isNum(char16_t c) { return c >= u'0' && c <= u'9'; }
bool FilterHelper::isAlphabet(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool FilterHelper::IsSeparator(char16_t c) { return !isCHS(c) && !isNum(c) && !isAlphabet(c); }

void FilterHelper::LoadDictionary() {
    if (dictionaryPath.empty()) return;
    MEMORYLEXICON = EmptyLexicon();
    try {
        MEMORYLEXICON = load == DictionaryLoad::Cached ? LexiconCache::Instance().Load(dictionaryPath)
                                                       : BuildLexicon(dictionaryPath);
    } catch (const eng::ResourceError& error) {
        eng::Log::Error(std::string("word list not loaded, nothing is masked: ") + error.what());
    }
}

const WordGroup* FilterHelper::Bucket(char16_t first) const { return MEMORYLEXICON->Group(first); }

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
    std::u16string result = sourctText;
    const std::u16string key = ToDBC(sourctText);
    for (std::size_t i = 0; i < sourctText.size(); ++i, ++cursor) {
        const WordGroup* group = Bucket(key[i]);
        if (!group) continue;
        for (std::size_t z = 0; z < group->Count(); ++z) {
            const std::u16string& rest = group->GetWord(z);
            bool matched = true;
            if (rest.empty()) {
                wordlenght = 0;
            } else {
                matched = Check(rest);
            }
            if (!matched) continue;
            MaskMatch(result, replaceChar);
            cursor += wordlenght;
            i += wordlenght;
        }
    }
    return result;
}
