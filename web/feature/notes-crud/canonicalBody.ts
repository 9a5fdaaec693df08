// A note's body is stored with its first line in canonical title form, and its title is the
// canonical form of its first non-blank line: the same form wiki links are compared in.

import { canonicalizeFirstLine, canonicalLinkTitle } from '../../domain/markdown';

export interface CanonicalBody {
  readonly body: string;
  readonly title: string | null;
}

/**
 * The body with its first line (the text before the first line feed) in canonical form, a blank
 * first line becoming empty, the rest kept as it is; and the title read from that body.
 */
export function canonicalBody(content: string): CanonicalBody {
  const body = canonicalizeFirstLine(content);
  return { body, title: canonicalLinkTitle(body) };
}
