/* The three roads of the library on one SDT: generating it, decoding it
 * from transport packets through the demultiplexer, and decoding its
 * service descriptors. The README quotes its pieces. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void on_message(tabrix_t *h, tabrix_msg_level_t level, const char *text)
{
    (void)h;
    (void)level;
    fprintf(stderr, "%s\n", text);
}

static int g_services;

/* Descriptors road: a service descriptor decoded on demand, cached in the
 * raw descriptor and released with it. */
static void print_service(const tabrix_sdt_service_t *service)
{
    for (tabrix_descriptor_t *d = service->p_first_descriptor; d != NULL; d = d->p_next) {
        tabrix_service_dr_t *sd = tabrix_DecodeServiceDr(d);   /* NULL: another tag or a bad length */
        if (sd != NULL)
            printf("  service %u: %.*s\n", service->i_service_id, sd->i_service_name_length,
                   (const char *)sd->i_service_name);
    }
}

static void on_sdt(void *data, tabrix_sdt_t *sdt)
{
    (void)data;
    printf("SDT ts_id %u version %u\n", sdt->i_extension, sdt->i_version);
    for (const tabrix_sdt_service_t *s = sdt->p_first_service; s != NULL; s = s->p_next) {
        print_service(s);
        g_services++;
    }
    tabrix_sdt_delete(sdt);  /* the table is ours from the callback on */
}

/* Called by the demultiplexer for each (table_id, extension) it has no
 * decoder for: attach the SDT decoders we want. */
static void on_new_subtable(tabrix_t *h, uint8_t table_id, uint16_t extension, void *data)
{
    (void)data;
    if (table_id == 0x42 || table_id == 0x46)
        tabrix_sdt_attach(h, table_id, extension, on_sdt, NULL);
}

int main(void)
{
    tabrix_t *h = tabrix_new(on_message, TABRIX_MSG_ERROR);
    if (h == NULL)
        return 1;

    /* Generating road: a table -> its sections -> transport packets. */
    tabrix_sdt_t *sdt = tabrix_sdt_new(0x42, 0x0437, 1, true, 0x0001);
    tabrix_service_dr_t name = {0};
    name.i_service_type = 0x01;
    name.i_service_name_length = 7;
    memcpy(name.i_service_name, "Example", 7);
    tabrix_sdt_service_t *service = tabrix_sdt_service_add(sdt, 0x0101, false, true, 4, false);
    tabrix_descriptor_t *d = tabrix_GenServiceDr(&name, false);
    tabrix_sdt_service_descriptor_add(service, d->i_tag, d->i_length, d->p_data);
    tabrix_DeleteDescriptors(d);

    tabrix_psi_section_t *sections = tabrix_sdt_sections_generate(h, sdt);
    tabrix_sdt_delete(sdt);
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x0011);
    size_t packets = 0;
    uint8_t *ts = tabrix_packetize_alloc(&pz, sections, &packets);   /* free() it */
    tabrix_DeletePSISections(sections);

    /* Decoding road: the demultiplexer on PID 0x11, the packets pushed in. */
    tabrix_AttachDemux(h, on_new_subtable, NULL);
    for (size_t i = 0; i < packets; i++)
        tabrix_packet_push(h, ts + i * TABRIX_TS_PACKET_SIZE);
    tabrix_DetachDemux(h);   /* detaches the SDT decoders too */
    tabrix_delete(h);
    free(ts);
    return g_services == 1 ? 0 : 1;
}
