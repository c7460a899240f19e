#pragma once
// A preference store that can be killed at a chosen write, as a process can be. Writes outside a
// transaction are durable at once; writes inside one become durable at its commit. A kill throws
// from the write, and Durable() then holds what a restarted game would find.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"

class KillableStore : public eng::PrefsStore {
public:
    struct Killed : std::runtime_error {
        Killed() : std::runtime_error("killed") {}
    };

    // The write after `writes` more writes kills the process.
    void KillAfter(int writes) { left_ = writes; }

    // What survives: every committed write, replayed on a fresh store.
    std::unique_ptr<eng::PrefsStore> Durable() const {
        auto store = eng::MakeMemoryPrefsStore();
        for (const auto& op : durable_) op(*store);
        return store;
    }

    int GetInt(std::string_view key, int d) const override { return live_->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return live_->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override { return live_->GetString(key, d); }
    bool HasKey(std::string_view key) const override { return live_->HasKey(key); }
    std::vector<Entry> Dump() const override { return live_->Dump(); }

    void SetInt(std::string_view key, int v) override {
        Write([k = std::string(key), v](PrefsStore& s) { s.SetInt(k, v); });
    }
    void SetFloat(std::string_view key, float v) override {
        Write([k = std::string(key), v](PrefsStore& s) { s.SetFloat(k, v); });
    }
    void SetString(std::string_view key, std::string_view v) override {
        Write([k = std::string(key), v = std::string(v)](PrefsStore& s) { s.SetString(k, v); });
    }
    void DeleteKey(std::string_view key) override {
        Write([k = std::string(key)](PrefsStore& s) { s.DeleteKey(k); });
    }
    void DeleteAll() override {
        Write([](PrefsStore& s) { s.DeleteAll(); });
    }

    void BeginTransaction() override { ++depth_; }
    void CommitTransaction() override {
        if (depth_ > 0 && --depth_ == 0) Flush();
    }
    void RollbackTransaction() override {
        if (depth_ == 0) return;
        depth_ = 0;
        pending_.clear();
        live_ = Durable();
    }

private:
    using Op = std::function<void(PrefsStore&)>;
    void Write(Op op) {
        if (left_ == 0) {
            // The process dies here: nothing uncommitted survives.
            pending_.clear();
            depth_ = 0;
            throw Killed();
        }
        if (left_ > 0) --left_;
        op(*live_);
        pending_.push_back(std::move(op));
        if (depth_ == 0) Flush();
    }
    void Flush() {
        for (auto& op : pending_) durable_.push_back(std::move(op));
        pending_.clear();
    }

    std::unique_ptr<eng::PrefsStore> live_ = eng::MakeMemoryPrefsStore();
    std::vector<Op> durable_, pending_;
    int depth_ = 0;
    int left_ = -1;  // -1: never
};
