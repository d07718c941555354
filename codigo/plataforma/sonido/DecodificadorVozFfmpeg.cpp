// Voice tracks through FFmpeg: the first audio stream of the file, decoded whole and
// resampled to the mixer's rate, stereo, float. A damaged packet is skipped; only a file that
// cannot be opened or has no playable sound is an error.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
}

#include <new>
#include <system_error>

#include "DecodificadorVoz.h"
#include "FuenteAudio.h"

namespace plataforma {
namespace {

// Each of these FFmpeg free functions takes the address of the pointer, so each deleter passes the
// address of its own copy.
struct CierraFormato {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct LiberaCodec {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct LiberaRemuestreo {
  void operator()(SwrContext* c) const { swr_free(&c); }
};
struct LiberaPaquete {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct LiberaCuadro {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Turns a negative FFmpeg code, AVERROR(errno) included, into its text. The buffer is zeroed
// first, so the text is always terminated.
std::string textoError(int codigo) {
  char texto[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(codigo, texto, sizeof texto);
  return texto;
}

// One decoding run that appends into the caller's AudioDecodificado. The codec, resampler and
// frame are members, so recibeCuadros and convierte share them, and each is freed by its deleter
// when the run ends. Every step returns a text: empty to go on, otherwise the reason.
class Decodificacion {
 public:
  explicit Decodificacion(AudioDecodificado& salida) : salida_(salida) {}

  // One of this system's own reasons, noted for the window.
  std::string fijo(MotivoVoz motivo) {
    // Every reason passed here has non-empty wording, so the caller reads the return as a failure.
    salida_.motivo = motivo;
    return std::string(PlantillaInglesa(motivo));
  }

  // An empty text when the whole file was decoded.
  std::string ejecuta(const std::filesystem::path& archivo) {
    // Only a regular file has an end: a named pipe would hold the open up for ever and a
    // device would be read without end.
    std::error_code ec;
    // When status itself fails, both checks are skipped and the open below reports the problem.
    const auto tipo = std::filesystem::status(archivo, ec).type();
    // A directory is reported in the system's words (EISDIR), so the reason stays Sistema.
    if (!ec && tipo == std::filesystem::file_type::directory) return textoError(AVERROR(EISDIR));
    if (!ec && tipo != std::filesystem::file_type::regular)
      return fijo(MotivoVoz::NoEsArchivo);
    // Only the local file protocol: a stored path never reaches the network or a pipe.
    AVDictionary* opciones = nullptr;
    av_dict_set(&opciones, "protocol_whitelist", "file", 0);
    AVFormatContext* f = nullptr;
    // The "file:" prefix makes the path a local file URL even when it contains a colon.
    int e = avformat_open_input(&f, ("file:" + archivo.string()).c_str(), nullptr, &opciones);
    av_dict_free(&opciones);
    if (e < 0) return textoError(e);
    std::unique_ptr<AVFormatContext, CierraFormato> formato(f);
    if ((e = avformat_find_stream_info(f, nullptr)) < 0) return textoError(e);

    const AVCodec* codec = nullptr;
    // Takes the best audio stream and its decoder; a file with neither gets SinSonido.
    const int flujo = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (flujo < 0 || codec == nullptr) return fijo(MotivoVoz::SinSonido);
    contexto_.reset(avcodec_alloc_context3(codec));
    if (!contexto_) return textoError(AVERROR(ENOMEM));
    if ((e = avcodec_parameters_to_context(contexto_.get(), f->streams[flujo]->codecpar)) < 0)
      return textoError(e);
    if ((e = avcodec_open2(contexto_.get(), codec, nullptr)) < 0) return textoError(e);
    if (contexto_->sample_rate <= 0 || contexto_->ch_layout.nb_channels <= 0)
      return fijo(MotivoVoz::FormatoDesconocido);
    // A stream with no known channel order gets the default layout for its count, so the resampler
    // has a layout to map from; for example, two unordered channels become plain stereo.
    if (contexto_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&contexto_->ch_layout, contexto_->ch_layout.nb_channels);

    AVChannelLayout estereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* s = nullptr;
    e = swr_alloc_set_opts2(&s, &estereo, AV_SAMPLE_FMT_FLT, kFrecuenciaMezcla,
                            &contexto_->ch_layout, contexto_->sample_fmt,
                            contexto_->sample_rate, 0, nullptr);
    // Owned before the error check, so whatever swr_alloc_set_opts2 left in s is freed either way.
    remuestreo_.reset(s);
    if (e < 0) return textoError(e);
    if ((e = swr_init(s)) < 0) return textoError(e);

    std::unique_ptr<AVPacket, LiberaPaquete> paquete(av_packet_alloc());
    cuadro_.reset(av_frame_alloc());
    if (!paquete || !cuadro_) return textoError(AVERROR(ENOMEM));
    // Packets of other streams, and packets the decoder refuses, are dropped. Each packet is
    // unreferenced before the next read.
    while (av_read_frame(f, paquete.get()) >= 0) {
      std::string error;
      if (paquete->stream_index == flujo &&
          avcodec_send_packet(contexto_.get(), paquete.get()) >= 0)
        error = recibeCuadros();
      av_packet_unref(paquete.get());
      if (!error.empty()) return error;
    }
    // A null packet starts draining, so the decoder hands out the frames it still holds.
    avcodec_send_packet(contexto_.get(), nullptr);
    if (auto error = recibeCuadros(); !error.empty()) return error;
    return convierte(nullptr, 0);  // what the resampler still holds
  }

 private:
  std::string recibeCuadros() {
    for (;;) {
      const int e = avcodec_receive_frame(contexto_.get(), cuadro_.get());
      // EAGAIN means more input is needed and EOF means fully drained; both end this round without
      // error.
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return {};
      if (e == AVERROR_INVALIDDATA) continue;
      if (e < 0) return textoError(e);
      auto error = convierte(const_cast<const std::uint8_t**>(cuadro_->extended_data),
                             cuadro_->nb_samples);
      av_frame_unref(cuadro_.get());
      if (!error.empty()) return error;
    }
  }

  // Grows the output by the resampler's upper bound, converts into that tail, then shrinks to what
  // was made. For example, 1,152 frames at 48 kHz give about 1,058 frames at 44.1 kHz, which is
  // 2,116 floats.
  std::string convierte(const std::uint8_t** entrada, int muestras) {
    for (;;) {
      const int maximo = swr_get_out_samples(remuestreo_.get(), muestras);
      if (maximo <= 0) return {};
      auto& destino = salida_.muestras;
      const std::size_t antes = destino.size();
      destino.resize(antes + static_cast<std::size_t>(maximo) * kCanalesMezcla);
      // The output is packed stereo float, so one pointer to the new tail is the whole list of
      // output planes.
      auto* salida = reinterpret_cast<std::uint8_t*>(destino.data() + antes);
      const int hechas = swr_convert(remuestreo_.get(), &salida, maximo, entrada, muestras);
      if (hechas < 0) return textoError(hechas);
      destino.resize(antes + static_cast<std::size_t>(hechas) * kCanalesMezcla);
      // Input is consumed in one call; only the final flush may need several.
      if (entrada != nullptr || hechas == 0) return {};
    }
  }

  AudioDecodificado& salida_;
  std::unique_ptr<AVCodecContext, LiberaCodec> contexto_;
  std::unique_ptr<SwrContext, LiberaRemuestreo> remuestreo_;
  std::unique_ptr<AVFrame, LiberaCuadro> cuadro_;
};

class DecodificadorVozFfmpeg final : public DecodificadorVoz {
 public:
  // A bad_alloc anywhere in the run becomes SinMemoria. On any failure the samples are dropped and
  // their memory released.
  AudioDecodificado decodifica(const std::filesystem::path& archivo) override {
    AudioDecodificado resultado;
    std::string error;
    try {
      error = Decodificacion(resultado).ejecuta(archivo);
    } catch (const std::bad_alloc&) {
      resultado.motivo = MotivoVoz::SinMemoria;
      error = PlantillaInglesa(MotivoVoz::SinMemoria);
    }
    if (!error.empty()) {
      resultado.muestras.clear();
      resultado.muestras.shrink_to_fit();
      // Path first, then the reason, for example "a.mp3: unknown sound format".
      resultado.error = archivo.string() + ": " + error;
      return resultado;
    }
    resultado.ok = true;
    return resultado;
  }
};

}  // namespace

std::unique_ptr<DecodificadorVoz> creaDecodificadorFfmpeg() {
  return std::make_unique<DecodificadorVozFfmpeg>();
}

std::string_view PlantillaInglesa(MotivoVoz motivo) {
  switch (motivo) {
    case MotivoVoz::Sistema: return {};
    case MotivoVoz::NoEsArchivo: return "not a sound file but a pipe or a device";
    case MotivoVoz::SinSonido: return "it holds no sound that can be played";
    case MotivoVoz::FormatoDesconocido: return "unknown sound format";
    case MotivoVoz::SinMemoria: return "not enough memory for the sound";
  }
  return {};
}

}  // namespace plataforma
