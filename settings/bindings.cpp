/*
 * Looks up and changes which key stands for which action. Each action's key sits in the slot
 * index_of gives, and ACTIONS supplies the defaults, words and labels. A change goes through
 * bind_key, which asks binding_refusal first, so that no key comes to serve two actions.
 */
#include "settings/bindings.h"

KeyBindings default_bindings() {
    KeyBindings bindings;
    for (const ActionInfo& info : ACTIONS) bindings.keys[index_of(info.action)] = info.default_key;
    return bindings;
}

const std::string& bound_key(const KeyBindings& bindings, Action action) { return bindings.keys[index_of(action)]; }

// Leaving out `except` lets an action be given the key it already has.
std::optional<Action> action_using(const KeyBindings& bindings, std::string_view key, Action except) {
    for (const ActionInfo& info : ACTIONS)
        if (info.action != except && same_key_name(bindings.keys[index_of(info.action)], key)) return info.action;
    return std::nullopt;
}

std::string reserved_key(Action action, std::string_view key) {
    // Binding Pause to the pause action itself is harmless and allowed; Escape is refused for
    // every action.
    if (same_key_name(key, FIXED_PAUSE_KEY) && action != Action::pause)
        return std::string("the ") + FIXED_PAUSE_KEY + " key always pauses";
    if (same_key_name(key, MENU_KEY)) return std::string("the ") + MENU_KEY + " key opens the pause menu";
    return "";
}

std::string binding_refusal(const KeyBindings& bindings, Action action, std::string_view key) {
    if (key.empty()) return "no key named";
    if (std::string reserved = reserved_key(action, key); !reserved.empty()) return reserved;
    if (const auto other = action_using(bindings, key, action))
        return std::string("already used by ") + ACTIONS[index_of(*other)].label;
    return "";
}

// Two keys cannot be swapped directly: with gear on W and spoilers on S, gear to S is refused
// until spoilers has moved to a third key.
std::string bind_key(KeyBindings& bindings, Action action, std::string_view key) {
    std::string refusal = binding_refusal(bindings, action, key);
    if (refusal.empty()) bindings.keys[index_of(action)] = std::string(key);
    return refusal;
}

std::optional<Action> action_named(std::string_view word) {
    for (const ActionInfo& info : ACTIONS)
        if (word == info.word) return info.action;
    return std::nullopt;
}
