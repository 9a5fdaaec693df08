// The display names of callout types in the current language, handed to the editor as one state
// value; the panel reconfigures it when the language changes.

import { Facet } from '@codemirror/state';
import { calloutTypes, type CalloutType } from '../../../domain/markdown';

export type CalloutDisplayNames = Readonly<Partial<Record<CalloutType, string>>>;

export const calloutDisplayNames = Facet.define<CalloutDisplayNames, CalloutDisplayNames>({
  combine: (values) => values[values.length - 1] ?? {},
});

/** The names of all callout types through a text lookup (`t` of the text resource). */
export function calloutDisplayNamesOf(t: (key: string) => string): CalloutDisplayNames {
  return Object.fromEntries(calloutTypes.map((info) => [info.type, t(info.labelKey)]));
}

/** The name shown for a type: its display name, or its own word when it has none. */
export function calloutDisplayName(names: CalloutDisplayNames, type: CalloutType): string {
  return names[type] ?? type;
}
