#include "login/WordGroup.h"

#include <stdexcept>

void WordGroup::Add(std::u16string word) { groupList.push_back(std::move(word)); }

std::size_t WordGroup::Count() const { return groupList.size(); }

const std::u16string& WordGroup::GetWord(std::size_t index) const { return groupList.at(index); }

WordLexicon::WordLexicon() : slots(kSlots) {}

std::size_t WordLexicon::Slot(char16_t first) {
    const std::size_t slot = first;
    if (slot >= kSlots) throw std::out_of_range("word table has no slot for U+FFFF");
    return slot;
}

const WordGroup* WordLexicon::Group(char16_t first) const { return slots[Slot(first)].get(); }

WordGroup& WordLexicon::GroupFor(char16_t first) {
    auto& group = slots[Slot(first)];
    if (!group) group = std::make_unique<WordGroup>();
    return *group;
}
