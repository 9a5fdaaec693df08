// How a satellite window is made: its size, title and frame.

const satelliteWindowSize = { width: 640, height: 560, minWidth: 420, minHeight: 420 } as const;

const TITLE_LIMIT = 200;

/** Direction marks, embeddings, overrides and isolates, and the zero-width characters. */
const INVISIBLE_FORMATTING = /[\u061c\u200b-\u200f\u202a-\u202e\u2060\u2066-\u2069\ufeff]/g;

/**
 * "Kelpa — {title}" when a title is given, else "Kelpa". The title is the user's text: control
 * characters become blanks, invisible formatting characters (which could turn the name around or
 * hide in it) are dropped, and it is cut to 200 characters, so it stays one plain line.
 */
export function satelliteWindowTitle(title?: string | null): string {
  if (title === undefined || title === null) return 'Kelpa';
  const plain = title.replace(INVISIBLE_FORMATTING, '');
  // eslint-disable-next-line no-control-regex
  const line = Array.from(plain.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]+/g, ' ').trim())
    .slice(0, TITLE_LIMIT)
    .join('')
    .trim();
  return line === '' ? 'Kelpa' : `Kelpa — ${line}`;
}

export interface SatelliteWindowOptions {
  readonly url: string;
  readonly title: string;
  readonly width: number;
  readonly height: number;
  readonly minWidth: number;
  readonly minHeight: number;
  /** The page draws its own title bar. */
  readonly decorations: false;
  readonly transparent: true;
  readonly visible: true;
  /** The window keeps the keys typed before its page listens, until the page takes them (a note's window). */
  readonly holdKeys: boolean;
}

export function satelliteWindowOptions(url: string, title?: string | null, holdKeys = false): SatelliteWindowOptions {
  return {
    url,
    title: satelliteWindowTitle(title),
    ...satelliteWindowSize,
    decorations: false,
    transparent: true,
    visible: true,
    holdKeys,
  };
}
