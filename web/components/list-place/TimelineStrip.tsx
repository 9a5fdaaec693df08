import { UnstyledButton } from '@mantine/core';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  canPageEarlier,
  periodLabel,
  periodShortLabel,
  timelineSegmentCount,
  timelineSegments,
  type Granularity,
  type WeekStart,
} from '../../domain/notes-place';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { useElementWidth } from '../kit/useElementWidth';

export interface TimelineStripProps {
  /** The period keys that hold unpinned notes. */
  readonly items: ReadonlySet<string>;
  readonly groupBy: Granularity;
  readonly weekStart: WeekStart;
  readonly onSegmentClick: (periodKey: string) => void;
  /** The clock; default now. */
  readonly now?: number;
}

/** A row of the latest periods (as many as fit), each with a dot when it has notes; pages back and forth. */
export function TimelineStrip({ items, groupBy, weekStart, onSegmentClick, now }: TimelineStripProps) {
  const { t, i18n } = useTranslation();
  const language = i18n.language === 'en' ? 'en' : 'ru';
  const stripRef = useRef<HTMLDivElement | null>(null);
  const width = useElementWidth(stripRef);
  const [offset, setOffset] = useState(0);
  useEffect(() => setOffset(0), [items, groupBy]);
  const [clock] = useState(() => now ?? Date.now());
  const count = timelineSegmentCount(width);
  const segments = useMemo(
    () => timelineSegments(now ?? clock, groupBy, weekStart, count, offset),
    [now, clock, groupBy, weekStart, count, offset],
  );
  const earlier = canPageEarlier(items, segments);
  return (
    <div className="timelineStrip" data-timeline-strip="">
      <UnstyledButton
        className="timelinePage"
        aria-label={t('search.timeline.pageBack')}
        disabled={!earlier}
        onClick={() => setOffset((p) => p + count)}
      >
        <Icon codePoint={GLYPHS.chevronLeft} size="sm" />
      </UnstyledButton>
      <div ref={stripRef} className="timelineSegments">
        {segments.map((key) => {
          const label = periodLabel(key, groupBy, weekStart, language);
          return (
            <UnstyledButton
              key={key}
              className="timelineSegment"
              aria-label={t(label.key, label.params)}
              data-period={key}
              data-has-notes={items.has(key) || undefined}
              onClick={() => onSegmentClick(key)}
            >
              <span className="timelineSegmentLabel">{periodShortLabel(key, groupBy, weekStart, language)}</span>
              <span className="timelineDot" aria-hidden="true" />
            </UnstyledButton>
          );
        })}
      </div>
      <UnstyledButton
        className="timelinePage"
        aria-label={t('search.timeline.pageForward')}
        disabled={offset === 0}
        onClick={() => setOffset((p) => Math.max(0, p - count))}
      >
        <Icon codePoint={GLYPHS.chevronRight} size="sm" />
      </UnstyledButton>
    </div>
  );
}
