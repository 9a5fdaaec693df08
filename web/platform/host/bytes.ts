// Byte payloads (files, clipboard images, captured frames of several MB) cross the bridge as
// standard base64 text inside the JSON request or answer: a third larger than the bytes, against
// three to four times larger for a JSON array of numbers.

const CHUNK = 0x8000;

/** Standard base64 ("+/" alphabet, "=" padding) of `bytes`. */
export function bytesToBase64(bytes: Uint8Array): string {
  // String.fromCharCode over chunks: one call per 32 KiB keeps the argument list within limits.
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += CHUNK) {
    parts.push(String.fromCharCode(...bytes.subarray(i, i + CHUNK)));
  }
  return btoa(parts.join(''));
}

/** The bytes of a standard base64 text; a text that is not base64 throws a TypeError. */
export function base64ToBytes(text: string): Uint8Array {
  let binary: string;
  try {
    binary = atob(text);
  } catch {
    throw new TypeError('the host answered bytes that are not base64');
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
