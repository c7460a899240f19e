#include "login/LoginManager.h"

#include "core/TextTable.h"

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>

#include "core/TextCheck.h"
#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "login/FilterHelper.h"

LoginManager* LoginManager::Instance = nullptr;
bool LoginManager::reloadWordListEveryChange = false;

namespace {

constexpr const char* kNameList = "datas/player_name";
constexpr const char* kPlayerName = "玩家";
// The shipped list is about 1 KB; thousands of names fit.
constexpr size_t kNameListLimit = 64 * 1024;

}  // namespace

void LoginManager::Awake() {
    // Typing keeps the manager's object across loads; once a new scene brings its own manager the
    // old one has nothing left to do, and keeping it would pile up one object per run.
    if (Instance && Instance != this && Instance->gameObject().dontDestroyOnLoad())
        gameObject().scene().Destroy(Instance->gameObject());
    Instance = this;
    if (userInput)
        userInput->onValueChanged.AddListener(*this, [this](const std::string& text) { OnChange(text); });
    else
        eng::Log::Error("login manager has no name field");
}

void LoginManager::Start() {
    nameList.clear();
    try {
        ImportData(kNameList, nameList);
    } catch (const eng::ResourceError& e) {
        eng::Log::Error(std::string("name list: ") + e.what());
        return;
    }
    const std::string stored = eng::PlayerPrefs::GetString("player_name", "");
    if (!stored.empty()) {
        if (userInput) userInput->SetText(stored);
    } else if (!nameList.empty()) {
        OfferName();  // an empty list has been logged by the import
    }
}

void LoginManager::OfferName() {
    if (nameList.empty()) {
        eng::Log::Error("name list is empty; the name field keeps its text");
        return;
    }
    const auto drawn = UseHashTableToNonRepeatedRandom(1, 0, static_cast<int>(nameList.size()) - 1);
    // With fewer than three names there is no middle name to offer; the first has to do.
    const size_t index = drawn.empty() ? 0 : static_cast<size_t>(drawn.front());
    const std::string name = nameList[index];
    if (userInput) userInput->SetText(name);
    nameList.erase(nameList.begin() + static_cast<std::ptrdiff_t>(index));
}

void LoginManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoginManager::OnApplicationQuit() { eng::PlayerPrefs::SetInt("fly_gaming", -1); }

void LoginManager::ImportData(const std::string& _fileName, std::vector<std::string>& _list) {
    const std::string whole = eng::Resources::LoadText(_fileName, kNameListLimit);
    std::string_view text = datatext::TrimEnd(whole);
    // Names go on labels: a line that is not text is left out, and said once for the file.
    size_t lineNo = 0, names = 0, dropped = 0;
    std::string firstDropped;
    while (true) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.empty()) break;
        ++lineNo;
        const std::string_view name = datatext::TrimEnd(line);
        if (std::string why = WhyNotText(name); why.empty()) {
            _list.emplace_back(name);
            ++names;
        } else if (dropped++ == 0) {
            firstDropped = "line " + std::to_string(lineNo) + ": " + why;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (names > 0 && dropped == 0) return;
    std::string report = "name list " + _fileName;
    if (dropped)
        report += ": " + std::to_string(dropped) + " of " + std::to_string(lineNo) +
                  " lines are not text and were left out (" + firstDropped + ")";
    if (names == 0)
        report += std::string(dropped ? "; no names are left" : " holds no names") +
                  ", so the name field keeps its text and the runners go without names";
    eng::Log::Error(report);
}

std::vector<int> LoginManager::UseHashTableToNonRepeatedRandom(int length, int minValue, int maxValue) {
    std::vector<int> values;
    if (length <= 0) return values;
    // Values that can be accepted: [minValue, maxValue) without 0. Too few would draw for ever.
    const long long span = maxValue > minValue ? static_cast<long long>(maxValue) - minValue : 0;
    const long long acceptable = span - ((minValue <= 0 && 0 < maxValue) ? 1 : 0);
    std::mt19937 generator(static_cast<unsigned>(eng::Random::Range(0, INT_MAX)));
    if (acceptable < length) {
        eng::Log::Error("cannot draw " + std::to_string(length) + " distinct values from [" + std::to_string(minValue) +
                        ", " + std::to_string(maxValue) + ") without 0; returning the " + std::to_string(acceptable) +
                        " there are");
        for (int v = minValue; v < maxValue; ++v)
            if (v != 0) values.push_back(v);
        std::shuffle(values.begin(), values.end(), generator);
        return values;
    }
    std::uniform_int_distribution<int> draw(minValue, maxValue - 1);
    std::map<int, int> table;  // draw counter -> value, as the old code kept it
    std::set<int> seen;
    for (int counter = 0; static_cast<int>(table.size()) < length; ++counter) {
        const int value = draw(generator);
        if (value != 0 && seen.insert(value).second) table.emplace(counter, value);
    }
    for (const auto& [counter, value] : table) values.push_back(value);
    return values;
}

std::vector<std::string> LoginManager::GetOtherNameList() {
    constexpr int kRunners = 10;
    std::vector<std::string> names;
    if (nameList.empty()) {
        eng::Log::Error("name list is empty; the runners go without names");
        return names;
    }
    auto indices = UseHashTableToNonRepeatedRandom(kRunners, 0, static_cast<int>(nameList.size()) - 1);
    if (indices.empty())
        for (size_t i = 0; i < nameList.size(); ++i) indices.push_back(static_cast<int>(i));
    // A short list repeats its names rather than leaving runners unnamed.
    for (size_t i = 0; names.size() < kRunners; ++i)
        names.push_back(nameList[static_cast<size_t>(indices[i % indices.size()])]);
    return names;
}

std::string LoginManager::GetPath() { return eng::Resources::PackagePath(""); }

std::string LoginManager::Filtered(const std::string& text) {
    const std::string path = GetPath() + "/BaokCK.txt";
    eng::Log::Debug(path);
    FilterHelper filter(path, reloadWordListEveryChange ? FilterHelper::DictionaryLoad::EveryCall
                                                        : FilterHelper::DictionaryLoad::Cached);
    filter.SourctText(Utf8ToUtf16(text));
    return Utf16ToUtf8(filter.Filter(u'*'));
}

void LoginManager::OnChange(const std::string& text) {
    gameObject().scene().DontDestroyOnLoad(gameObject());
    const std::string typed = text;  // the field's own string; it changes under us below
    try {
        const std::string masked = Filtered(typed);
        // Setting the masked text calls us again; that ends once nothing more is masked.
        if (userInput) userInput->SetText(masked);
        eng::Log::Debug(masked);
    } catch (const std::exception& e) {
        eng::Log::Debug(std::string("name filter failed: ") + e.what());
    }
}

void LoginManager::LoginScene() {
    try {
        const std::string name = Filtered(userInput ? userInput->text() : std::string());
        eng::Log::Debug(std::string("玩家名称：") + name);
    } catch (const std::exception& e) {
        eng::Log::Debug(std::string("报错：") + e.what());
    }
    {
        // One commit for both: each waits for the disk, on the frame of the player's tap.
        eng::PrefsTransaction tx;
        eng::PlayerPrefs::SetString("player_name", kPlayerName);
        eng::PlayerPrefs::SetInt("fly_gaming", 1);
        tx.Commit();
    }
    if (login) login->SetActive(false);
    if (onConfirmed) onConfirmed();
}
