// The version text written to the console and into crash logs.

/** The release tag compiled into the pages. */
const RELEASE_TAG = 'v0.2.0';
const RELEASE_FALLBACK = '0.2.0';

const TAG = /^v?(\d+\.\d+\.\d+)(?:-(\d+)-g([0-9a-f]+))?(-dirty)?$/;

/** "0.2.0", or "0.2.0 (3-gabc123-dirty)" for a described tag; the fallback for anything else. */
export function buildVersion(tag: string | null | undefined, fallback: string): string {
  const trimmed = (tag ?? '').trim();
  const match = TAG.exec(trimmed);
  if (trimmed === '' || match === null) return fallback;
  const [, version, count, hash, dirty] = match;
  const extra = [count !== undefined ? `${count}-g${hash}` : null, dirty !== undefined ? 'dirty' : null].filter(
    (part): part is string => part !== null,
  );
  return extra.length === 0 ? version! : `${version} (${extra.join('-')})`;
}

export const BUILD_VERSION = buildVersion(RELEASE_TAG, RELEASE_FALLBACK);
