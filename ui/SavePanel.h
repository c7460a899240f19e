#pragma once
// The 存档 panel, opened from the settings page: 导出存档 shows the save code and copies it to the
// clipboard; 导入存档 takes a pasted or typed code, shows what it holds beside what the player has,
// and replaces the progress only on 确认导入. A code that cannot be read is refused with
// "存档码无效" and changes nothing. After an import, 撤销 brings back the progress it replaced.
// The menu under the panel shows the new progress once the panel closes (the scene loads again).
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"
#include "game/SaveCode.h"

class SavePanel : public eng::Component {
public:
    static constexpr const char* kImported = "已导入存档";
    static constexpr const char* kUndone = "已撤销，导入前的进度已恢复";
    static constexpr const char* kCopied = "已复制到剪贴板";
    static constexpr const char* kCopyByHand = "请手动复制上面的存档码";

    eng::Handle<eng::GameObject> exportView, importView;
    eng::Handle<eng::Label> codeText, copyText;
    eng::Handle<eng::InputField> field;
    eng::Handle<eng::Label> message;
    eng::Handle<eng::GameObject> compare;
    eng::Handle<eng::Label> codeSide, nowSide;  // what the code holds, what the player has
    eng::Handle<eng::GameObject> confirmBtn, undoBtn;
    eng::Handle<eng::Label> undoText;

    void Awake() override;

    // Bound to 存档 on the settings page and to the panel's buttons.
    void Open();
    void ShowExport();
    void ShowImport();
    void Copy();
    void Paste();
    void Confirm();
    void Undo();
    void Close();
    bool isOpen() const { return gameObject().activeSelf(); }

    // The code in lines of three groups, as the panel shows it.
    static std::string InLines(const std::string& code);

private:
    void Read(const std::string& text);
    void ShowUndo();
    void Say(const std::string& text, bool refused);

    std::optional<SaveProgress> pending_;  // the code in the field, read
    bool replaced_ = false;                // the progress changed while the panel was up
};
