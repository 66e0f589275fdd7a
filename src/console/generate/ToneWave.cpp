// Writes one of the console's tones as a wave file: a sine of the given
// frequency (Hz), 100 ms, 16-bit mono PCM at 22050 Hz, faded in and out over
// 5 ms so that it starts and ends without a crack.
//   orvane_tone_wave <hertz> <output.wav>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int I_RATE = 22050;
constexpr int I_SAMPLES = I_RATE / 10; // 100 ms
constexpr int I_RAMP = I_RATE / 200;   // 5 ms
constexpr double D_AMPLITUDE = 0.6 * 32767.0;

void vPut16(std::string& rstr, uint32_t ui)
{
    rstr += static_cast<char>(ui & 0xFF);
    rstr += static_cast<char>((ui >> 8) & 0xFF);
}

void vPut32(std::string& rstr, uint32_t ui)
{
    vPut16(rstr, ui & 0xFFFF);
    vPut16(rstr, ui >> 16);
}

} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 3) {
        std::fprintf(stderr, "usage: %s <hertz> <output.wav>\n", ppcArgv[0]);
        return 2;
    }
    const double dHertz = std::atof(ppcArgv[1]);
    std::string strSamples;
    for (int i = 0; i < I_SAMPLES; ++i) {
        const int iEdge = std::min(i, I_SAMPLES - 1 - i);
        const double dGain = iEdge < I_RAMP ? static_cast<double>(iEdge) / I_RAMP : 1.0;
        const double d = D_AMPLITUDE * dGain * std::sin(2.0 * M_PI * dHertz * i / I_RATE);
        vPut16(strSamples, static_cast<uint32_t>(static_cast<int16_t>(std::lround(d))) & 0xFFFF);
    }
    std::string str = "RIFF";
    vPut32(str, static_cast<uint32_t>(36 + strSamples.size()));
    str += "WAVEfmt ";
    vPut32(str, 16);
    vPut16(str, 1); // PCM
    vPut16(str, 1); // mono
    vPut32(str, I_RATE);
    vPut32(str, I_RATE * 2); // bytes per second
    vPut16(str, 2);          // bytes per frame
    vPut16(str, 16);         // bits per sample
    str += "data";
    vPut32(str, static_cast<uint32_t>(strSamples.size()));
    str += strSamples;
    FILE* pf = std::fopen(ppcArgv[2], "wb");
    if (pf == nullptr || std::fwrite(str.data(), 1, str.size(), pf) != str.size() || std::fclose(pf) != 0) {
        std::perror(ppcArgv[2]);
        return 1;
    }
    return 0;
}
