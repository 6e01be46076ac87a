// What all interfaces of the outside components are written with.
#pragma once

#include <windows.h>

// The id of a COM interface, for __uuidof. Goes after the interface, outside any namespace.
#define SDK_INTERFACE_ID(Interface, ...) __CRT_UUID_DECL(Interface, __VA_ARGS__)

// `count` operations from slot `first` on that we never call. They keep the others in position.
#define SDK_UNUSED_SLOTS(first, count) SDK_SLOTS_##count(Unused##first)

#define SDK_SLOTS_1(name) \
  virtual void name() {}
#define SDK_SLOTS_2(name) SDK_SLOTS_1(name##a) SDK_SLOTS_1(name##b)
#define SDK_SLOTS_3(name) SDK_SLOTS_1(name##a) SDK_SLOTS_2(name##b)
#define SDK_SLOTS_4(name) SDK_SLOTS_2(name##a) SDK_SLOTS_2(name##b)
#define SDK_SLOTS_5(name) SDK_SLOTS_2(name##a) SDK_SLOTS_3(name##b)
#define SDK_SLOTS_6(name) SDK_SLOTS_3(name##a) SDK_SLOTS_3(name##b)
#define SDK_SLOTS_7(name) SDK_SLOTS_3(name##a) SDK_SLOTS_4(name##b)
#define SDK_SLOTS_8(name) SDK_SLOTS_4(name##a) SDK_SLOTS_4(name##b)
#define SDK_SLOTS_9(name) SDK_SLOTS_4(name##a) SDK_SLOTS_5(name##b)
#define SDK_SLOTS_10(name) SDK_SLOTS_5(name##a) SDK_SLOTS_5(name##b)
#define SDK_SLOTS_11(name) SDK_SLOTS_5(name##a) SDK_SLOTS_6(name##b)
#define SDK_SLOTS_12(name) SDK_SLOTS_6(name##a) SDK_SLOTS_6(name##b)
#define SDK_SLOTS_13(name) SDK_SLOTS_6(name##a) SDK_SLOTS_7(name##b)
#define SDK_SLOTS_14(name) SDK_SLOTS_7(name##a) SDK_SLOTS_7(name##b)
#define SDK_SLOTS_15(name) SDK_SLOTS_7(name##a) SDK_SLOTS_8(name##b)
#define SDK_SLOTS_16(name) SDK_SLOTS_8(name##a) SDK_SLOTS_8(name##b)
#define SDK_SLOTS_17(name) SDK_SLOTS_8(name##a) SDK_SLOTS_9(name##b)
#define SDK_SLOTS_18(name) SDK_SLOTS_9(name##a) SDK_SLOTS_9(name##b)
#define SDK_SLOTS_19(name) SDK_SLOTS_9(name##a) SDK_SLOTS_10(name##b)
#define SDK_SLOTS_20(name) SDK_SLOTS_10(name##a) SDK_SLOTS_10(name##b)
#define SDK_SLOTS_21(name) SDK_SLOTS_10(name##a) SDK_SLOTS_11(name##b)
#define SDK_SLOTS_22(name) SDK_SLOTS_11(name##a) SDK_SLOTS_11(name##b)
#define SDK_SLOTS_23(name) SDK_SLOTS_11(name##a) SDK_SLOTS_12(name##b)
#define SDK_SLOTS_24(name) SDK_SLOTS_12(name##a) SDK_SLOTS_12(name##b)
#define SDK_SLOTS_25(name) SDK_SLOTS_12(name##a) SDK_SLOTS_13(name##b)
