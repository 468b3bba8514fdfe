#pragma once
// The attached image file of every location and drawing copy put into its
// hidden field, for the XML of version-2 plans.
struct КонтекстРасчета;

void ФайлыИзображений(КонтекстРасчета& c);
