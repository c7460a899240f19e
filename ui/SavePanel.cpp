/*
 * Runs a dialog with an export view and an import view, shown one at a time. Text reaches Read
 * from the field's listener, from Paste and from ShowImport; Read decodes it into pending_, and
 * Confirm imports pending_ rather than reading the field again. Confirm and Undo set replaced_,
 * which Close turns into a scene reload, so Open clears it first.
 */
#include "ui/SavePanel.h"

#include "core/SceneObjectExtension.h"
#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/Economy.h"
#include "game/SaveTransfer.h"

namespace {

constexpr eng::Color kSaid{1.0f, 0.86f, 0.25f, 1};
constexpr eng::Color kRefusedColor{1.0f, 0.42f, 0.38f, 1};

void SetText(const eng::Handle<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

// One column of the comparison, heading first: gold, the three module levels, skins, race level.
std::string Column(const char* heading, const SaveProgress& p) {
    // Appended piece by piece: GCC 12 at -O3 takes "\n" + a temporary for an overlapping copy.
    std::string out = heading;
    out.append("\n").append(economy::FormatGold(p.coin));
    for (const int level : p.levels) out.append("\nLv").append(std::to_string(level));
    out.append("\n").append(std::to_string(p.SkinCount())).append("\n").append(std::to_string(p.raceLevel));
    return out;
}

}  // namespace

void SavePanel::Awake() {
    if (field) field->onValueChanged.AddListener(*this, [this](const std::string& text) { Read(text); });
    gameObject().SetActive(false);
}

// Each third hyphen becomes a line break and is dropped, the others stay: A-B-C-D-E gives A-B-C,
// then D-E on the next line.
std::string SavePanel::InLines(const std::string& code) {
    std::string out;
    int groups = 0;
    for (const char c : code) {
        if (c == '-' && ++groups % 3 == 0) {
            out += '\n';
            continue;
        }
        out += c;
    }
    return out;
}

void SavePanel::Open() {
    replaced_ = false;
    Show(exportView, false);
    Show(importView, false);
    gameObject().SetActive(true);
    gameObject().transform().SetAsLastSibling();
}

void SavePanel::ShowExport() {
    Show(importView, false);
    Show(exportView, true);
    Copy();
}

void SavePanel::Copy() {
    // What is copied is what the panel shows: the progress as it is now.
    const std::string code = SaveTransfer::ExportCode();
    // Only the label gets the line breaks; the clipboard gets the code unbroken.
    SetText(codeText, InLines(code));
    SetText(copyText, "");
    // The callback holds a handle, not this, so an answer that comes after the panel is gone does
    // nothing.
    eng::Clipboard::Copy(code, [self = handle<SavePanel>()](bool copied) {
        if (SavePanel* panel = self.get()) SetText(panel->copyText, copied ? kCopied : kCopyByHand);
    });
}

void SavePanel::ShowImport() {
    Show(exportView, false);
    Show(importView, true);
    if (field) field->SetText("");
    // Called directly, so pending_ and the comparison are cleared even if SetText does not notify
    // the listener.
    Read("");
    ShowUndo();
}

void SavePanel::Paste() {
    eng::Clipboard::Paste([self = handle<SavePanel>()](const std::string& text) {
        SavePanel* panel = self.get();
        if (!panel || !panel->field) return;
        // The field is one line: a chat message's line breaks become spaces, its ends trimmed.
        std::string line = text;
        for (char& c : line)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
        // Text of blanks only has no first position, and substr would throw on npos. With two
        // spaces, AB and a space, first is 2 and last is 3, so two characters are kept.
        line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        panel->field->SetText(line);
        panel->Read(line);
    });
}

void SavePanel::Say(const std::string& text, bool refused) {
    if (!message) return;
    message->text = text;
    message->color = refused ? kRefusedColor : kSaid;
}

void SavePanel::Read(const std::string& text) {
    // Dropped before decoding, so a refused or blank text cannot leave an earlier code ready to
    // confirm.
    pending_.reset();
    const bool blank = SaveCode::Normalize(text).empty();
    if (!blank) {
        const SaveCode::Read read = SaveCode::Decode(text);
        if (read.progress)
            pending_ = read.progress;
        else
            eng::Log::Debug("save: a code was refused: " + read.why);
    }
    // A blank field is no error: it clears the message, as a good code does. Only text that fails
    // to decode is refused.
    Say(blank || pending_ ? "" : SaveCode::kRefused, !blank && !pending_);
    Show(compare, pending_.has_value());
    Show(confirmBtn, pending_.has_value());
    if (pending_) {
        SetText(codeSide, Column("存档码", *pending_));
        SetText(nowSide, Column("当前", SaveTransfer::Read()));
    }
}

void SavePanel::Confirm() {
    if (!pending_) return;
    SaveTransfer::Import(*pending_);
    replaced_ = true;
    pending_.reset();
    if (field) field->SetText("");
    Show(compare, false);
    Show(confirmBtn, false);
    // Said after the field is cleared: if that fires the listener, Read blanks the message.
    Say(kImported, false);
    ShowUndo();
}

void SavePanel::Undo() {
    // With nothing restored, the message and replaced_ stay as they were.
    if (!SaveTransfer::Undo()) return;
    replaced_ = true;
    Say(kUndone, false);
    ShowUndo();
}

void SavePanel::ShowUndo() {
    const std::optional<SaveProgress> kept = SaveTransfer::KeptAside();
    Show(undoBtn, kept.has_value());
    SetText(undoText, kept ? "撤销后恢复为导入前的进度：\n" + SaveTransfer::Summary(*kept) : "");
}

void SavePanel::Close() {
    if (field) field->SetText("");
    gameObject().SetActive(false);
    // Everything on the menu reads the store when the scene starts.
    if (replaced_) eng::Scene::Current().ReloadActiveScene();
    replaced_ = false;
}
