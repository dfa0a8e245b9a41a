#pragma once

// The widget kit is built into all three plug-ins. Wendrax's build and the gain pair's build
// differ in a few behaviours; which build this is, is fixed per plug-in target by the compile
// definition KV_KIT_VARIANT (0 = Wendrax, 1 = gain pair).
enum class KitVariant
{
    wendrax = 0,
    pair = 1
};

#ifndef KV_KIT_VARIANT
 #define KV_KIT_VARIANT 0
#endif

constexpr KitVariant kitVariant = KV_KIT_VARIANT == 1 ? KitVariant::pair : KitVariant::wendrax;
constexpr bool isPairKit = kitVariant == KitVariant::pair;
