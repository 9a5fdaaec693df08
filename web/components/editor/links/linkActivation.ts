// What following a link asks of the panel.

import type { LinkClick } from '../../../domain/workspace/types';

export type { LinkClick };

export type LinkActivation =
  | { readonly kind: 'resolved'; readonly noteId: string; readonly click: LinkClick }
  | { readonly kind: 'unresolved'; readonly targetTitleRaw: string; readonly click: LinkClick };

export function clickOf(
  event: MouseEvent | KeyboardEvent | { button?: number; ctrlKey: boolean; metaKey: boolean; shiftKey: boolean; altKey: boolean },
): LinkClick {
  return {
    button: 'button' in event && typeof event.button === 'number' ? event.button : 0,
    primary: event.ctrlKey || event.metaKey,
    shift: event.shiftKey,
    alt: event.altKey,
  };
}
