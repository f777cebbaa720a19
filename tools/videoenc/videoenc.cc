//------------------------------------------------------------------------------
//  videoenc: writes Ogg Theora test videos.
//
//      videoenc [options] <out.ogg>
//        --size WxH        picture size (64x48)
//        --fps N[/D]       frame rate (25/1)
//        --frames N        number of frames (25)
//        --quality Q       0..63 (63)
//        --keyframes N     at most N frames between key frames (64)
//        --foreign         put a stream of another codec before the video
//        --input FILE      raw planar Y'CbCr 4:2:0 frames of the picture size
//                          instead of the frame-numbering grey pattern; the
//                          frame count is then what the file holds
//        --no-video        only the foreign stream (a file without video)
//
//  The file is written to a temporary name beside the target and renamed
//  over it, so an interrupted run leaves no half-written video.
//------------------------------------------------------------------------------
#include "videoenc/videoencoder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
void Usage()
{
    fprintf(stderr, "usage: videoenc [--size WxH] [--fps N[/D]] [--frames N] [--quality Q] [--keyframes N]\n"
                    "                [--foreign] [--input FILE] [--no-video] <out.ogg>\n");
}

// The whole text must be a base-10 number in lo..hi, and *out is untouched on failure; e.g. '12x'
// fails on the trailing character and '' fails with end == text.
bool ParseInt(const char* text, int lo, int hi, int* out)
{
    char* end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi)
    {
        return false;
    }
    *out = int(v);
    return true;
}

// Splits at the first sep; each half must be 1..1000000. Without sep only secondOptional accepts
// the text, setting just *a, so '--fps 30' keeps the denominator main set to 1.
bool ParsePair(const char* text, char sep, int* a, int* b, bool secondOptional)
{
    const char* at = strchr(text, sep);
    if (!at)
    {
        return secondOptional && ParseInt(text, 1, 1000000, a);
    }
    const std::string first(text, size_t(at - text));
    return ParseInt(first.c_str(), 1, 1000000, a) && ParseInt(at + 1, 1, 1000000, b);
}

// Appends to *data in 64 KiB chunks until fread returns 0; ferror then tells a read error from the
// end of the file.
bool ReadWholeFile(const char* path, std::string* data)
{
    FILE* f = fopen(path, "rb");
    if (!f)
    {
        fprintf(stderr, "videoenc: cannot open '%s': %s\n", path, strerror(errno));
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
    {
        data->append(buf, n);
    }
    const bool ok = !ferror(f);
    fclose(f);
    if (!ok)
    {
        fprintf(stderr, "videoenc: cannot read '%s'\n", path);
    }
    return ok;
}

bool WriteAtomically(const std::string& path, const std::string& data)
{
    // Beside the target with the process id, e.g. out.ogg.tmp1234, so the rename stays in one
    // directory.
    const std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f)
    {
        fprintf(stderr, "videoenc: cannot create '%s': %s\n", tmp.c_str(), strerror(errno));
        return false;
    }
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each step runs even after an earlier one failed, so the file is always closed; fsync puts
    // the data on disk before rename makes it visible under the target name.
    ok = (0 == fflush(f)) && ok;
    ok = (0 == fsync(fileno(f))) && ok;
    ok = (0 == fclose(f)) && ok;
    if (ok && 0 != rename(tmp.c_str(), path.c_str()))
    {
        ok = false;
    }
    if (!ok)
    {
        fprintf(stderr, "videoenc: cannot write '%s': %s\n", path.c_str(), strerror(errno));
        // The temporary file is removed on any failure, so no partial file remains.
        unlink(tmp.c_str());
    }
    return ok;
}
}

int main(int argc, char** argv)
{
    videoenc::Settings settings;
    const char* input = nullptr;
    const char* out = nullptr;
    bool noVideo = false;
    for (int i = 1; i < argc; i++)
    {
        const std::string arg = argv[i];
        // An option given without a following word reaches the final else and is rejected.
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (arg == "--size" && hasValue)
        {
            ok = ParsePair(argv[++i], 'x', &settings.width, &settings.height, false);
        }
        else if (arg == "--fps" && hasValue)
        {
            // Reset first so '--fps N' alone means N/1 even after an earlier '--fps N/D'.
            settings.fpsDenominator = 1;
            ok = ParsePair(argv[++i], '/', &settings.fpsNumerator, &settings.fpsDenominator, true);
        }
        else if (arg == "--frames" && hasValue)
        {
            ok = ParseInt(argv[++i], 0, 1000000, &settings.frames);
        }
        else if (arg == "--quality" && hasValue)
        {
            ok = ParseInt(argv[++i], 0, 63, &settings.quality);
        }
        else if (arg == "--keyframes" && hasValue)
        {
            ok = ParseInt(argv[++i], 1, 1 << 30, &settings.keyframeInterval);
        }
        else if (arg == "--foreign")
        {
            settings.foreignStream = true;
        }
        else if (arg == "--no-video")
        {
            noVideo = true;
        }
        else if (arg == "--input" && hasValue)
        {
            input = argv[++i];
        }
        else if (arg[0] != '-' && !out)
        {
            // The first word not starting with '-' is the output; a second such word is rejected.
            out = argv[i];
        }
        else
        {
            ok = false;
        }
        if (!ok)
        {
            // After ++i, argv[i] is the option's value, so the message names the value that
            // failed.
            fprintf(stderr, "videoenc: bad argument '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (!out)
    {
        Usage();
        return 2;
    }

    std::string raw;
    if (input)
    {
        if (!ReadWholeFile(input, &raw))
        {
            return 1;
        }
        // probe serves only to give the chroma plane sizes for the picture size.
        videoenc::Planes probe;
        probe.width = settings.width;
        probe.height = settings.height;
        const size_t lumaSize = size_t(settings.width) * size_t(settings.height);
        const size_t chromaSize = size_t(probe.ChromaWidth()) * size_t(probe.ChromaHeight());
        // One Y plane and two chroma planes; e.g. 64x48 luma with 32x24 chroma planes is 3072 + 2
        // * 768 = 4608 bytes.
        const size_t frameSize = lumaSize + 2 * chromaSize;
        // A partial trailing frame is an error; an empty file divides evenly and gives zero
        // frames.
        if (raw.size() % frameSize != 0)
        {
            fprintf(stderr, "videoenc: '%s' does not hold whole %dx%d frames\n", input, settings.width,
                    settings.height);
            return 1;
        }
        // The file's frame count replaces any --frames value.
        settings.frames = int(raw.size() / frameSize);
        // Captures raw by reference, so raw must outlive the Encode call; each call copies the
        // three planes of that frame out of the buffer.
        settings.fill = [&raw, lumaSize, chromaSize, frameSize](int frame, videoenc::Planes& p) {
            const uint8_t* src = reinterpret_cast<const uint8_t*>(raw.data()) + size_t(frame) * frameSize;
            p.y.assign(src, src + lumaSize);
            p.u.assign(src + lumaSize, src + lumaSize + chromaSize);
            p.v.assign(src + lumaSize + chromaSize, src + frameSize);
        };
    }

    std::string error;
    // With --no-video every video setting and the input are ignored.
    const std::string data = noVideo ? videoenc::EncodeWithoutVideo() : videoenc::Encode(settings, &error);
    if (data.empty())
    {
        fprintf(stderr, "videoenc: %s\n", error.c_str());
        return 1;
    }
    // Exit status: 0 on success, 1 when reading, encoding or writing fails, 2 for bad arguments.
    return WriteAtomically(out, data) ? 0 : 1;
}
