// Derivation of the settings files' storage keys.
//
// A setting's file starts with its key, 32 lower-case hexadecimal characters,
// and is taken only when the key matches. The key is a 128-bit hash of the
// setting's index, ID name and stored type, so every program that builds its
// table from the one settings table derives the same key for an index, and a
// file written for another setting (or under another type) is refused.
#pragma once

#include <cstdint>

struct SStorageKey {
    uint64_t uiHigh = 0;
    uint64_t uiLow = 0;
    char acText[33] = {};
};

class CStorageKey {
public:
    static constexpr int I_KEY_LENGTH = 32;

    static constexpr SStorageKey stDerive(int iIndex, const char* pcIdName, int iType)
    {
        SStorageKey st;
        st.uiHigh = uiMix(uiHash(0xcbf29ce484222325ull, iIndex, pcIdName, iType));
        st.uiLow = uiMix(uiHash(0x84222325cbf29ce4ull ^ st.uiHigh, iIndex, pcIdName, iType));
        vHex(st.uiHigh, st.acText);
        vHex(st.uiLow, st.acText + 16);
        st.acText[I_KEY_LENGTH] = '\0';
        return st;
    }

private:
    static constexpr uint64_t I_FNV_PRIME = 0x100000001b3ull;

    static constexpr uint64_t uiByte(uint64_t uiHash, unsigned char ucByte)
    {
        return (uiHash ^ ucByte) * I_FNV_PRIME;
    }

    // FNV-1a over "orvane-settings/<index>/<ID name>/<type>".
    static constexpr uint64_t uiHash(uint64_t uiBasis, int iIndex, const char* pcIdName, int iType)
    {
        uint64_t ui = uiBasis;
        for (const char* pc = "orvane-settings/"; *pc != '\0'; ++pc)
            ui = uiByte(ui, static_cast<unsigned char>(*pc));
        char acDigits[12] = {};
        int iDigits = 0;
        unsigned uiValue = static_cast<unsigned>(iIndex);
        do {
            acDigits[iDigits++] = static_cast<char>('0' + uiValue % 10);
            uiValue /= 10;
        } while (uiValue != 0);
        while (iDigits > 0)
            ui = uiByte(ui, static_cast<unsigned char>(acDigits[--iDigits]));
        ui = uiByte(ui, '/');
        for (const char* pc = pcIdName; *pc != '\0'; ++pc)
            ui = uiByte(ui, static_cast<unsigned char>(*pc));
        ui = uiByte(ui, '/');
        return uiByte(ui, static_cast<unsigned char>('0' + iType));
    }

    // splitmix64's finaliser, so that neighbouring indexes share no digits.
    static constexpr uint64_t uiMix(uint64_t ui)
    {
        ui = (ui ^ (ui >> 30)) * 0xbf58476d1ce4e5b9ull;
        ui = (ui ^ (ui >> 27)) * 0x94d049bb133111ebull;
        return ui ^ (ui >> 31);
    }

    static constexpr void vHex(uint64_t ui, char* pcOut)
    {
        for (int i = 15; i >= 0; --i) {
            pcOut[i] = "0123456789abcdef"[ui & 0xf];
            ui >>= 4;
        }
    }
};
