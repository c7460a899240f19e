#pragma once
// The login panel and the game's name list: offers the player a name, masks listed words while
// it is typed, records the confirmation, and hands out names for the computer runners.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class LoginManager : public eng::Component {
public:
    static LoginManager* Instance;  // the newest login manager
    // Re-read the word list at every change instead of sharing the cached table; the benchmark
    // compares the two.
    static bool reloadWordListEveryChange;

    eng::Handle<eng::GameObject> login;      // the login panel
    eng::Handle<eng::InputField> userInput;  // the name field
    std::vector<std::string> nameList;
    // Runs after each confirmation, once the name is stored and the panel closed; the game hangs
    // what follows on it (the name it reads, the next panel, the banner).
    std::function<void()> onConfirmed;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Appends the names of a text resource: one a line, up to the first empty line.
    void ImportData(const std::string& _fileName, std::vector<std::string>& _list);
    // Up to `length` distinct values in [minValue, maxValue), never 0. Fewer (logged) when the
    // range does not hold that many.
    static std::vector<int> UseHashTableToNonRepeatedRandom(int length, int minValue, int maxValue);
    // Ten names for the computer runners, never the first or last of the list; names repeat
    // (logged) when the list is too short for ten distinct ones.
    std::vector<std::string> GetOtherNameList();

    // "jar:file://" + data path + "!/assets/"
    std::string GetPath();
    void OnChange(const std::string& text);
    // Bound to the login panel's confirm button.
    void LoginScene();

private:
    std::string Filtered(const std::string& text);
    void OfferName();
};
