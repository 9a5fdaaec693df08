import { Indicator } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit/IconButton';
import { FILTER_GLYPHS } from '../filters/filterGlyphs';

/** Shows or hides the place's filter panel; tinted, with a dot, while a condition is active. */
export function FilterPanelToggle({ open, active, onToggle }: { open: boolean; active: boolean; onToggle: () => void }) {
  const { t } = useTranslation();
  return (
    <Indicator
      disabled={!active}
      size={7}
      offset={5}
      color="primary"
      className="filterPanelToggle"
      data-filters-active={active || undefined}
    >
      <IconButton
        label={t(open ? 'search.collapsePanel' : 'search.expandPanel')}
        glyph={FILTER_GLYPHS.filters}
        active={active || open}
        onClick={onToggle}
        testId="filter-panel-toggle"
      />
    </Indicator>
  );
}
