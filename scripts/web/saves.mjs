// Reads the two numbers the browser check follows out of the game's binary save files (the .NET
// binary stream layout), and writes a level save with N balls for the frame-time runs.

const utf8 = new TextEncoder();
const listType =
  'System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, ' +
  'PublicKeyToken=b77a5c561934e089]]';

function int32(bytes, at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
}

function indexOf(bytes, pattern, from = 0) {
  outer: for (let i = from; i + pattern.length <= bytes.length; i++) {
    for (let j = 0; j < pattern.length; j++) if (bytes[i + j] !== pattern[j]) continue outer;
    return i;
  }
  return -1;
}

/// The player's coins: KVPlayerData's one member, the four bytes before MessageEnd.
export function currency(bytes) {
  return bytes && bytes.length >= 5 ? int32(bytes, bytes.length - 5) : 0;
}

/// The number of balls in a KVLevelData stream: the list's _size, after its reference to the array.
export function ballCount(bytes) {
  if (!bytes) return 0;
  const version = indexOf(bytes, Array.from(utf8.encode('_version')));
  if (version < 0) return 0;
  const items = indexOf(bytes, [9, 4, 0, 0, 0], version);
  return items < 0 ? 0 : int32(bytes, items + 5);
}

/// A KVLevelData stream on the first picture with `count` balls numbered 2.
export function levelDataWithBalls(count) {
  const out = [];
  const i32 = (v) => out.push(v & 255, (v >> 8) & 255, (v >> 16) & 255, (v >>> 24) & 255);
  const str = (s) => {
    const b = utf8.encode(s);
    let n = b.length;
    while (n >= 0x80) {
      out.push((n & 0x7f) | 0x80);
      n >>= 7;
    }
    out.push(n, ...b);
  };
  out.push(0); i32(1); i32(-1); i32(1); i32(0);
  out.push(12); i32(2); str('Zentrovan, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null');
  const members = ['CurrentLevel', 'ArtLevel', 'ballNumbers', 'AddBallLevel', 'AddBallIncrement',
    'SpeedUpLevel', 'SpeedUpLevelIncrement', 'MergeBallLevel', 'MergeBallLevelIncrement'];
  out.push(5); i32(1); str('KVLevelData'); i32(members.length);
  members.forEach(str);
  out.push(0, 0, 3, 0, 0, 0, 0, 0, 0);
  out.push(8, 8); str(listType); out.push(8, 8, 8, 8, 8, 8);
  i32(2);
  i32(0); i32(0); out.push(9); i32(3);
  // Add-ball level as bought, nothing else.
  [count - 1, 0, 0, 0, 0, 0].forEach(i32);
  out.push(4); i32(3); str(listType); i32(3); str('_items'); str('_size'); str('_version');
  out.push(7, 0, 0, 8, 8, 8);
  out.push(9); i32(4); i32(count); i32(count);
  out.push(15); i32(4); i32(count); out.push(8);
  for (let i = 0; i < count; i++) i32(2);
  out.push(11);
  return out;
}
