// Writes a sine tone as an Ogg Vorbis file: ogg-tone path rate channels frames hertz level.
// A program of its own because libvorbis and the Tremor decoder share symbol
// names and cannot live in one process.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void WriteOggTone(const std::string& thePath, int theRate, int theChannels, int theFrames, double theHertz,
                         double theLevel)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, theChannels, theRate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    FILE* file = std::fopen(thePath.c_str(), "wb");
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
    {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    int done = 0;
    bool ended = false;
    while (!ended)
    {
        int count = theFrames - done < 1024 ? theFrames - done : 1024;
        if (count > 0)
        {
            float** channels = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < theChannels; ++c)
                    channels[c][i] = static_cast<float>(theLevel * std::sin(2 * M_PI * theHertz * (done + i) / theRate));
            vorbis_analysis_wrote(&dsp, count);
            done += count;
        }
        else
        {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                {
                    std::fwrite(page.header, 1, page.header_len, file);
                    std::fwrite(page.body, 1, page.body_len, file);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    std::fclose(file);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}
}

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: ogg-tone path rate channels frames hertz level\n");
        return 2;
    }
    WriteOggTone(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]),
                 std::atof(argv[6]));
    return 0;
}
