// `data-scrollbars` on the document while the styled-scrollbars setting is on.

import type { PlatformAdapter } from '../../platform/adapter';
import { scrollbarStylingEnabledSetting } from '../../platform/settings';

export function applyScrollbarStyling(adapter: PlatformAdapter, doc: Document = document): () => void {
  const apply = () => {
    if (scrollbarStylingEnabledSetting.get(adapter)) doc.documentElement.setAttribute('data-scrollbars', '');
    else doc.documentElement.removeAttribute('data-scrollbars');
  };
  apply();
  return scrollbarStylingEnabledSetting.subscribe(apply);
}
