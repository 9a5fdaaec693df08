// The click probe's fixed values: where its files go, how many are kept, how much it holds in
// memory, how soon it writes, and which events it records.

export const PROBE_FOLDER = 'crash-logs';
/** Older probe files kept when a recording starts a new one. */
export const PROBE_KEEP = 5;
/** Record lines kept in memory (and so in the file); the oldest go first. */
export const PROBE_BUFFER_LINES = 4000;
/** From the first unwritten record to the write. */
export const PROBE_FLUSH_DELAY = 1500;
export const PROBE_EVENTS = ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click', 'pointercancel', 'lostpointercapture'] as const;

/** Notices stay this long on screen. */
export const PROBE_NOTICE_MS = 6000;
/** Error texts in notices are cut to this many characters. */
export const PROBE_ERROR_TEXT_MAX = 200;
