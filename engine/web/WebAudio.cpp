#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/Rendering.h"
#include "engine/SoundEffects.h"

namespace {

// Module.skimballAudio: {ctx, gain, bytes, buffer, source, want, volume}. The clip's bytes come
// from the network after the first frame, the context from a gesture; the clip is decoded once
// both are there, and whatever was wanted meanwhile starts.
// clang-format off
EM_JS(void, skimball_audio_init, (const char* url), {
    var audio = Module.skimballAudio = {url: UTF8ToString(url), want: false, volume: 1};
    audio.apply = function() {
        if (!audio.ctx || !audio.buffer) return;
        audio.gain.gain.value = audio.volume;
        if (audio.want && !audio.source) {
            audio.source = audio.ctx.createBufferSource();
            audio.source.buffer = audio.buffer;
            audio.source.loop = true;
            audio.source.connect(audio.gain);
            audio.source.start();
        } else if (!audio.want && audio.source) {
            audio.source.stop();
            audio.source.disconnect();
            audio.source = null;
        }
    };
    audio.decode = function() {
        if (!audio.ctx || !audio.bytes || audio.decoding) return;
        audio.decoding = true;
        var bytes = audio.bytes;
        audio.bytes = null;
        // The callback form: older Safari has no promise from decodeAudioData.
        audio.ctx.decodeAudioData(bytes, function(buffer) { audio.buffer = buffer; audio.apply(); },
                                  function(e) { console.warn("skimball: the music does not decode: " + e); });
    };
    // One fetch for the music and the effects: the bytes of a clip beside the page, or a warning.
    audio.fetch = function(path, what, done) {
        var url = Module.locateFile ? Module.locateFile(path) : path;
        (Module.skimballFetch ? Module.skimballFetch(path) : fetch(url)).then(function(r) {
            if (!r.ok) throw new Error(r.status + " " + r.statusText);
            return r.arrayBuffer();
        }).then(done).catch(function(e) { console.warn("skimball: no " + what + " (" + url + "): " + e); });
    };
    audio.load = function() {
        if (audio.loading) return;
        audio.loading = true;
        audio.fetch(audio.url, "music", function(bytes) {
            audio.bytes = bytes;
            audio.decode();
        });
    };
    var unlock = function() {
        if (audio.ctx) {
            if (audio.ctx.state == "suspended" && !audio.hidden) audio.ctx.resume();
            return;
        }
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
            audio.ctx = new Context();
        } catch (e) {
            console.warn("skimball: no audio: " + e);
            return;
        }
        audio.gain = audio.ctx.createGain();
        audio.gain.connect(audio.ctx.destination);
        audio.decode();
    };
    ["touchend", "mouseup", "keydown"].forEach(function(type) {
        window.addEventListener(type, unlock, {capture: true});
    });
});
// clang-format on

// clang-format off
EM_JS(void, skimball_audio_load, (), {
    if (Module.skimballAudio) Module.skimballAudio.load();
});
// clang-format on

// clang-format off
EM_JS(void, skimball_audio_set, (int want, float volume), {
    var audio = Module.skimballAudio;
    if (!audio) return;
    audio.want = !!want;
    audio.volume = volume;
    audio.apply();
});
// clang-format on

// clang-format off
EM_JS(void, skimball_audio_suspend, (int suspended), {
    var audio = Module.skimballAudio;
    if (!audio) return;
    audio.hidden = !!suspended;
    if (!audio.ctx) return;
    if (suspended) audio.ctx.suspend(); else audio.ctx.resume();
});
// clang-format on

// Module.skimballEffects: the short effects, each an MP3 beside the page ("sounds/sfx_ring.mp3"),
// fetched once the first frame is on screen and decoded once, on the music's context when a
// gesture has made it. Each play is a new source through one gain a little below the music's; at
// most `voices` sound at once, and an effect asked for before it is decoded is skipped.
// clang-format off
EM_JS(void, skimball_effects_init, (int voices), {
    var fx = Module.skimballEffects = {voices: voices, sounding: 0, bytes: {}, buffers: {}, started: 0};
    fx.ctx = function() { return Module.skimballAudio && Module.skimballAudio.ctx; };
    fx.decode = function() {
        var ctx = fx.ctx();
        if (!ctx) return;
        if (!fx.gain) {
            fx.gain = ctx.createGain();
            fx.gain.gain.value = 0.75;
            fx.gain.connect(ctx.destination);
        }
        Object.keys(fx.bytes).forEach(function(name) {
            var bytes = fx.bytes[name];
            delete fx.bytes[name];
            ctx.decodeAudioData(bytes, function(buffer) { fx.buffers[name] = buffer; },
                                function(e) { console.warn("skimball: the effect " + name + " does not decode: " + e); });
        });
    };
    fx.load = function(names) {
        if (fx.loading) return;
        fx.loading = true;
        names.forEach(function(name) {
            Module.skimballAudio.fetch("sounds/" + name + ".mp3", "effect " + name, function(bytes) {
                fx.bytes[name] = bytes;
                fx.decode();
            });
        });
    };
    fx.play = function(name) {
        var ctx = fx.ctx(), buffer = fx.buffers[name];
        if (!ctx || !buffer || ctx.state != "running" || fx.sounding >= fx.voices) return;
        var source = ctx.createBufferSource();
        source.buffer = buffer;
        source.connect(fx.gain);
        fx.sounding++;
        source.onended = function() { fx.sounding--; source.disconnect(); };
        source.start();
        fx.started++;
    };
    // The gesture that makes the context comes after the music's own listener has made it.
    ["touchend", "mouseup", "keydown"].forEach(function(type) {
        window.addEventListener(type, fx.decode, {capture: true});
    });
});
// clang-format on

// clang-format off
EM_JS(void, skimball_effects_load, (const char* names), {
    if (Module.skimballEffects)
        Module.skimballEffects.load(UTF8ToString(names).split(",").filter(function(n) { return n; }));
});
// clang-format on

// clang-format off
EM_JS(void, skimball_effect_play, (const char* name), {
    if (Module.skimballEffects) Module.skimballEffects.play(UTF8ToString(name));
});
// clang-format on

}  // namespace

namespace eng::web {

WebAudio::WebAudio(std::string musicUrl) : url_(std::move(musicUrl)) {
    skimball_audio_init(url_.c_str());
    skimball_effects_init(SoundEffects::kVoices);
}

void WebAudio::Load() {
    skimball_audio_load();
    std::string names;
    for (const std::string& name : SoundEffects::Names()) names += name + ",";
    skimball_effects_load(names.c_str());
}

void WebAudio::Update(Scene& scene) {
    for (const std::string& name : SoundEffects::TakeRequests()) skimball_effect_play(name.c_str());
    float volume = -1;
    for (auto& root : scene.roots())
        for (auto* source : root->GetComponentsInChildren<AudioSource>(false))
            if (source->clip == "music" && source->enabled() && source->isPlaying())
                volume = std::max(volume, source->volume);
    const bool want = volume >= 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (want == playing_ && (!want || volume == volume_)) return;
    playing_ = want;
    volume_ = volume;
    skimball_audio_set(want ? 1 : 0, volume);
}

void WebAudio::SetSuspended(bool suspended) { skimball_audio_suspend(suspended ? 1 : 0); }

}  // namespace eng::web
