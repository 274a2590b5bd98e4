#include "sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace qv {

namespace {

class MediaSoundPlayer : public SoundPlayer {
public:
  explicit MediaSoundPlayer(QObject *parent) : m_player(new QMediaPlayer(parent)), m_output(new QAudioOutput(parent)) {
    m_player->setAudioOutput(m_output);
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player,
                     [this](QMediaPlayer::Error, const QString &text) {
                       report(text.isEmpty() ? QStringLiteral("The sound cannot be played.") : text);
                     });
  }
  ~MediaSoundPlayer() override {
    delete m_player;
    delete m_output;
  }

  void open(const QString &path) override {
    m_file = path;
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
  }
  void play() override {
    if (m_file.isEmpty()) {
      report(QStringLiteral("No sound file is loaded."));
      return;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
      report(QStringLiteral("No audio output device is available."));
      return;
    }
    m_player->play();
  }
  void pause() override { m_player->pause(); }
  void stop() override { m_player->stop(); }
  void rewind() override { m_player->setPosition(0); }
  QString fileName() const override { return m_file; }
  bool isPlaying() const override { return m_player->playbackState() == QMediaPlayer::PlayingState; }

private:
  void report(const QString &text) {
    if (onError)
      onError(text);
  }
  QMediaPlayer *m_player;
  QAudioOutput *m_output;
  QString m_file;
};

std::function<std::unique_ptr<SoundPlayer>(QObject *)> g_factory;

} // namespace

std::unique_ptr<SoundPlayer> createSoundPlayer(QObject *parent) {
  if (g_factory)
    return g_factory(parent);
  return std::make_unique<MediaSoundPlayer>(parent);
}

void setSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>(QObject *)> factory) {
  g_factory = std::move(factory);
}

} // namespace qv
