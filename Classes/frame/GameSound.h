#pragma once

/// Free sound functions over the two engine players, under the volumes kept by AppManager. Music and its
/// volume go to the simple player; playSoundNew, playSoundEffect and stopSoundEffect to the multi-channel
/// player. A volume below 0.05 (compared in double precision) mutes the calls that look at it. Main thread.

/// Music volume field and the simple player's music volume := v.
void setValueMusic(float v);
/// Effect volume field and the simple player's effects volume := v.
void setValueEff(float v);
/// At a music volume of at least 0.05: stops the music (releasing it), then loops sound `id` as music.
void playSoundBg(int id);
void stopSoundBg();
/// At an effect volume of at least 0.05: plays sound `id` once as music, the current music not stopped first.
void playMusic(int id);
/// Stops every sound of the multi-channel player, then plays `id` on it once at volume 1.
void playSoundNew(int id);
/// At an effect volume of at least 0.05: plays `id` on the multi-channel player at that volume and returns its
/// audio id (-1 when the player fails); otherwise 0.
int playSoundEffect(int id, bool loop);
void pauseSoundBG();
void resumeSoundBG();
bool isPlayingBG();
void stopSoundEffect();
void stopSoundEffect(unsigned int audioId);
