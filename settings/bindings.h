#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/actions.h"

// The key bound to each action, by its name as SDL names keys ("Up", "W",
// "F1", "Left Shift"). No key stands for two actions.
struct KeyBindings {
    std::array<std::string, ACTION_COUNT> keys;

    bool operator==(const KeyBindings&) const = default;
};

// Today's keys.
KeyBindings default_bindings();

const std::string& bound_key(const KeyBindings& bindings, Action action);

// The action other than `except` that `key` is bound to, if any.
std::optional<Action> action_using(const KeyBindings& bindings, std::string_view key, Action except);

// Why `key`, kept for a use of its own, cannot be bound to `action`
// ("the Escape key opens the pause menu"); empty when it is not kept.
std::string reserved_key(Action action, std::string_view key);

// Why `key` cannot be bound to `action`: it stands for another action
// ("already used by gear") or is kept for one of its own; empty when it can.
std::string binding_refusal(const KeyBindings& bindings, Action action, std::string_view key);

// Binds `key` to `action` when binding_refusal has nothing against it;
// returns the refusal otherwise, leaving the bindings as they were.
std::string bind_key(KeyBindings& bindings, Action action, std::string_view key);

// The action a settings file's word names ("thrust-up").
std::optional<Action> action_named(std::string_view word);
