#pragma once
// Loaders of outside files turn an exception into "file refused", so that no file brings a program down. A
// std::logic_error among them (an index out of range, a bad argument) is a fault of the program, not of the
// file: the loaders pass what they catch here, so that tests and fuzzers can tell the two apart.
#include <exception>
#include <functional>

// Hands `error` to the handler when it is a std::logic_error; nothing otherwise or without a handler.
void NoteCaughtError(const std::exception& error);

// The handler of caught logic errors (none by default); an empty function removes it.
void SetCaughtLogicErrorHandler(std::function<void(const std::exception&)> handler);
