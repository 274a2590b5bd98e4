// Playing a sound file for preview (the browser-extensions wizard). The real
// player runs over QMediaPlayer; tests install a fake through the factory.
// A player never throws: what goes wrong (no audio device, a format it
// cannot play, a missing file) is reported through the error callback.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace qv {

class SoundPlayer {
public:
  virtual ~SoundPlayer() = default;
  // Loads a file (nothing plays yet).
  virtual void open(const QString &path) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Back to the start, keeping the playing state.
  virtual void rewind() = 0;
  virtual QString fileName() const = 0;
  virtual bool isPlaying() const = 0;

  // Called with a readable message when the player cannot do what it was asked.
  std::function<void(const QString &)> onError;
};

// A new player owned by the caller (through the installed factory).
std::unique_ptr<SoundPlayer> createSoundPlayer(QObject *parent);
// Installs a factory (tests); an empty one restores the QMediaPlayer player.
void setSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>(QObject *)> factory);

} // namespace qv
