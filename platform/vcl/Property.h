#pragma once
// Properties of the class library's controls, forms, timers and dialogs.
//
// One style for the whole layer. A facade declares one member per property; code above the layer reads it
// like the class library:
//     Edit1->Text = "abc";  String s = Edit1->Text;  if (Edit1->Text == "x") ...;  Panel->Visible = false;
//     Form->Caption = "Zentova - " + Form->Caption;  printf("%s", Edit1->Text.c_str());
//
// Two kinds, one way of use:
// - `Property<T>`: the facade owns the value. Assigning a different value stores it and then runs the
//   facade's change hook, which pushes the value to the widget and raises whatever the facade's event table
//   says (each facade documents "set from code -> fires / does not fire"). Assigning the same value does
//   nothing at all. The widget side records what the user did with `Store`, which runs no hook.
// - `ComputedProperty<T>`: the value is derived (ClientWidth, BoundsRect); reads and writes go through a
//   getter and a setter of the facade.
//
// Facade writers:
//     Property<String> Caption{"", [this] { CaptionChanged(); }};
//     Property<bool> Visible{true, [this] { VisibleChanged(); }};
//     ComputedProperty<int> ClientWidth{[this] { return ClientRect().Width(); },
//                                       [this](int w) { SetClientSize(w, ClientHeight); }};
//     Caption.Store(textFromTheWidget);   // no hook: the widget already shows it
//
// Arithmetic, enum and pointer properties compare and compute through their value (`Left + 5`,
// `Align == alClient`, `Parent->Width`). Class-typed ones (String, TRect) get ==, != and, for String, +,
// c_str(), length(), size() and empty(). Properties are members of their facade: they cannot be copied, and
// `A->Text = B->Text` copies the value.
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/vcl/Types.h"

namespace PropertyDetail {
// Types whose built-in operators apply once the property converts to its value.
template <class T>
concept BuiltinOperators = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>;

// Comparison and String concatenation shared by both kinds of property.
template <class Derived, class T>
class Operators {
public:
    friend bool operator==(const Derived& a, const T& b) requires(!BuiltinOperators<T>) { return a.Get() == b; }
    friend bool operator==(const Derived& a, const Derived& b) requires(!BuiltinOperators<T>)
    {
        return a.Get() == b.Get();
    }
    friend String operator+(const Derived& a, const String& b) requires std::same_as<T, String>
    {
        return a.Get() + b;
    }
    friend String operator+(const String& a, const Derived& b) requires std::same_as<T, String>
    {
        return a + b.Get();
    }
    friend String operator+(const char* a, const Derived& b) requires std::same_as<T, String>
    {
        return a + b.Get();
    }
    friend String operator+(const Derived& a, const char* b) requires std::same_as<T, String>
    {
        return a.Get() + b;
    }
    friend String operator+(const Derived& a, char b) requires std::same_as<T, String> { return a.Get() + b; }
    friend String operator+(const Derived& a, const Derived& b) requires std::same_as<T, String>
    {
        return a.Get() + b.Get();
    }
};
} // namespace PropertyDetail

template <class T>
class Property : public PropertyDetail::Operators<Property<T>, T> {
public:
    using Hook = std::function<void()>;

    Property(T initial = T(), Hook changed = {}) : FValue(std::move(initial)), FChanged(std::move(changed)) {}
    Property(const Property&) = delete;

    Property& operator=(const T& value)
    {
        Set(value);
        return *this;
    }
    Property& operator=(const Property& other)
    {
        Set(other.FValue);
        return *this;
    }
    const T& Get() const { return FValue; }
    operator const T&() const { return FValue; }
    // Pointer properties reach their object (`Parent->Width`), others their value.
    auto operator->() const
    {
        if constexpr (std::is_pointer_v<T>)
            return FValue;
        else
            return &FValue;
    }

    // Stores a value and runs the change hook when it differs from the one held.
    void Set(const T& value)
    {
        if (FValue == value)
            return;
        FValue = value;
        if (FChanged)
            FChanged();
    }
    // Records a value that the widget already shows; no hook runs.
    void Store(const T& value) { FValue = value; }

    Property& operator+=(const T& value) requires requires(T a, T b) { a + b; }
    {
        Set(FValue + value);
        return *this;
    }
    Property& operator-=(const T& value) requires requires(T a, T b) { a - b; }
    {
        Set(FValue - value);
        return *this;
    }

    // The String reads that code above uses on its texts.
    const char* c_str() const requires std::same_as<T, String> { return FValue.c_str(); }
    size_t length() const requires std::same_as<T, String> { return FValue.length(); }
    size_t size() const requires std::same_as<T, String> { return FValue.size(); }
    bool empty() const requires std::same_as<T, String> { return FValue.empty(); }

private:
    T FValue;
    Hook FChanged;
};

template <class T>
class ComputedProperty : public PropertyDetail::Operators<ComputedProperty<T>, T> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ComputedProperty(Getter get, Setter set) : FGet(std::move(get)), FSet(std::move(set)) {}
    ComputedProperty(const ComputedProperty&) = delete;

    ComputedProperty& operator=(const T& value)
    {
        FSet(value);
        return *this;
    }
    ComputedProperty& operator=(const ComputedProperty& other)
    {
        FSet(other.Get());
        return *this;
    }

    T Get() const { return FGet(); }
    operator T() const { return FGet(); }

    ComputedProperty& operator+=(const T& value) requires requires(T a, T b) { a + b; }
    {
        FSet(Get() + value);
        return *this;
    }
    ComputedProperty& operator-=(const T& value) requires requires(T a, T b) { a - b; }
    {
        FSet(Get() - value);
        return *this;
    }

private:
    Getter FGet;
    Setter FSet;
};
